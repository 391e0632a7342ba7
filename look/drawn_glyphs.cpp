// The main window's button glyphs, as resources/generate_resources.py draws them (draw_about, draw_run, ...).
#include "look/drawn_pictures.h"
#include "look/picture_canvas.h"

namespace tarvik {

using namespace drawing;

KeyedImage DrawAboutGlyph(int dpi) {
    Canvas c(32, 32, DrawingScale(dpi));
    c.Fill(Circle{16, 16, 14.6}, Colour{22, 58, 138});
    c.Fill(Circle{16, 16, 13.2}, VerticalGradient({120, 180, 245}, {28, 92, 196}, 3, 29));
    c.Fill(Ellipse{16, 10.5, 9, 6}, kWhite, 0.22);
    c.Fill(Circle{16, 8.6, 2.5}, kWhite);
    // A serifed "i": a slab on the top left of the stem and a foot across its base.
    c.Fill(Rect{13.9, 13, 18.1, 24.5, 0.6}, kWhite);
    c.Fill(Rect{11.9, 13, 16, 14.8, 0.5}, kWhite);
    c.Fill(Rect{11.6, 22.7, 20.4, 24.5, 0.5}, kWhite);
    return c.Keyed();
}

KeyedImage DrawRunGlyph(int dpi) {
    Canvas c(32, 32, DrawingScale(dpi));
    const std::vector<Point> triangle = {{8, 5}, {8, 27}, {26.5, 16}};
    c.Fill(RoundedPolygon(triangle, 1.9), Colour{20, 100, 32});
    c.Fill(RoundedPolygon(ShrinkConvex(triangle, 1.1), 1.1), VerticalGradient({140, 225, 100}, {36, 150, 44}, 5, 27));
    c.Fill(Polygon{{{9.5, 8}, {9.5, 16}, {23.5, 16}}}, kWhite, 0.25);
    return c.Keyed();
}

KeyedImage DrawRun2Glyph(int dpi) {
    Canvas c(32, 32, DrawingScale(dpi));
    c.Fill(Circle{16, 16, 14.6}, Colour{20, 100, 32});
    c.Fill(Circle{16, 16, 13.2}, VerticalGradient({140, 225, 100}, {30, 140, 40}, 3, 29));
    c.Fill(Ellipse{16, 10.5, 9, 6}, kWhite, 0.2);
    c.Fill(RoundedPolygon({{12.5, 9.5}, {12.5, 22.5}, {23.5, 16}}, 1.0), kWhite);
    return c.Keyed();
}

KeyedImage DrawCloseGlyph(int dpi) {
    Canvas c(32, 32, DrawingScale(dpi));
    const Point a0 = {9, 9}, a1 = {23, 23}, b0 = {23, 9}, b1 = {9, 23};
    c.Fill(UnionOf<Capsule>{{{a0, a1, 4.7}, {b0, b1, 4.7}}}, Colour{130, 18, 18});
    c.Fill(UnionOf<Capsule>{{{a0, a1, 3.2}, {b0, b1, 3.2}}}, VerticalGradient({250, 110, 95}, {190, 30, 28}, 5, 27));
    return c.Keyed();
}

KeyedImage DrawBrowseGlyph(int dpi) {
    const double scale = DrawingScale(dpi);
    Canvas c(16, 16, scale);
    constexpr Colour brown = {140, 100, 20};
    constexpr Colour yellow = {226, 172, 48};
    // Every edge and the outline's width on whole pixels, at every scale.
    const auto snapped = [scale](double x0, double y0, double x1, double y1) {
        return Rect{OnPixels(x0, scale), OnPixels(y0, scale), OnPixels(x1, scale), OnPixels(y1, scale), 0.8};
    };
    const Rect tab = snapped(1, 2, 7, 5);
    const Rect back = snapped(1, 3, 15, 14);
    const Rect front = snapped(1, 6, 15, 14);
    const double line = OnPixels(1, scale);
    c.Fill(tab, brown);
    c.Fill(back, brown);
    // The tab's inside runs on into the back's.
    c.Fill(Rect{tab.x0 + line, tab.y0 + line, tab.x1 - line, tab.y1}, yellow);
    c.Fill(Rect{back.x0 + line, back.y0 + line, back.x1 - line, back.y1 - line}, yellow);
    c.Fill(front, brown);
    const Rect inside = {front.x0 + line, front.y0 + line, front.x1 - line, front.y1 - line};
    c.Fill(inside, VerticalGradient({255, 232, 130}, {244, 192, 64}, inside.y0, inside.y1));
    return c.Keyed();
}

KeyedImage DrawJustGlyph(int dpi) {
    Canvas c(16, 16, DrawingScale(dpi));
    const std::vector<Point> tick = {{3, 8.5}, {6.5, 12}, {13, 4.5}};
    c.Fill(Polyline(tick, 2.3), Colour{20, 100, 32});
    c.Fill(Polyline(tick, 1.2), Colour{70, 190, 60});
    return c.Keyed();
}

}  // namespace tarvik
