// The main window's button glyphs, as resources/generate_resources.py draws them (draw_about, draw_run, ...).
#include <iterator>

#include "look/pictures/drawn_pictures.h"
#include "look/pictures/recipe.h"

namespace tarvik {

using namespace drawing;

namespace {

constexpr Step kAbout[] = {
    CircleStep(16, 16, 14.6, Solid({22, 58, 138})),
    CircleStep(16, 16, 13.2, Gradient({120, 180, 245}, {28, 92, 196}, 3, 29)),
    EllipseStep(16, 10.5, 9, 6, Tint(kWhiteInk, 22)),
    CircleStep(16, 8.6, 2.5, Solid(kWhiteInk)),
    // A serifed "i": a slab on the top left of the stem and a foot across its base.
    RectStep(13.9, 13, 18.1, 24.5, 0.6, Solid(kWhiteInk)),
    RectStep(11.9, 13, 16, 14.8, 0.5, Solid(kWhiteInk)),
    RectStep(11.6, 22.7, 20.4, 24.5, 0.5, Solid(kWhiteInk)),
};

// The triangle, then the highlight on its upper half.
constexpr std::int16_t kRunPoints[] = {
    Units(8),   Units(5), Units(8),   Units(27), Units(26.5), Units(16),
    Units(9.5), Units(8), Units(9.5), Units(16), Units(23.5), Units(16),
};
constexpr Step kRun[] = {
    PolygonStep(0, 3, 1.9, Solid({20, 100, 32})),
    PolygonStep(0, 3, 1.1, Gradient({140, 225, 100}, {36, 150, 44}, 5, 27), 1.1),
    PolygonStep(3, 3, 0, Tint(kWhiteInk, 25)),
};

constexpr std::int16_t kRun2Points[] = {Units(12.5), Units(9.5), Units(12.5), Units(22.5), Units(23.5), Units(16)};
constexpr Step kRun2[] = {
    CircleStep(16, 16, 14.6, Solid({20, 100, 32})),
    CircleStep(16, 16, 13.2, Gradient({140, 225, 100}, {30, 140, 40}, 3, 29)),
    EllipseStep(16, 10.5, 9, 6, Tint(kWhiteInk, 20)),
    PolygonStep(0, 3, 1.0, Solid(kWhiteInk)),
};

// The two bars of the cross.
constexpr std::int16_t kClosePoints[] = {Units(9),  Units(9), Units(23), Units(23),
                                         Units(23), Units(9), Units(9),  Units(23)};
constexpr Step kClose[] = {
    PolylineStep(0, 2, 4.7, {}, kWithNext),
    PolylineStep(2, 2, 4.7, Solid({130, 18, 18})),
    PolylineStep(0, 2, 3.2, {}, kWithNext),
    PolylineStep(2, 2, 3.2, Gradient({250, 110, 95}, {190, 30, 28}, 5, 27)),
};

// Every edge and the outline's width on whole pixels, at every scale.
constexpr Rgb kBrowseBrown = {140, 100, 20};
constexpr Rgb kBrowseYellow = {226, 172, 48};
constexpr Step kBrowse[] = {
    RectStep(1, 2, 7, 5, 0.8, Solid(kBrowseBrown), kOnPixels),    // the tab
    RectStep(1, 3, 15, 14, 0.8, Solid(kBrowseBrown), kOnPixels),  // the back
    // The tab's inside runs on into the back's.
    RectStep(1, 2, 7, 5, 0, Solid(kBrowseYellow), kOnPixels | kInset | kOpenBottom),
    RectStep(1, 3, 15, 14, 0, Solid(kBrowseYellow), kOnPixels | kInset),
    RectStep(1, 6, 15, 14, 0.8, Solid(kBrowseBrown), kOnPixels),  // the front
    RectStep(1, 6, 15, 14, 0, Gradient({255, 232, 130}, {244, 192, 64}), kOnPixels | kInset | kGradientInside),
};

constexpr std::int16_t kJustPoints[] = {Units(3), Units(8.5), Units(6.5), Units(12), Units(13), Units(4.5)};
constexpr Step kJust[] = {
    PolylineStep(0, 3, 2.3, Solid({20, 100, 32})),
    PolylineStep(0, 3, 1.2, Solid({70, 190, 60})),
};

constexpr Recipe kAboutRecipe = {32, 0, kAbout, std::size(kAbout), nullptr, nullptr};
constexpr Recipe kRunRecipe = {32, 0, kRun, std::size(kRun), kRunPoints, nullptr};
constexpr Recipe kRun2Recipe = {32, 0, kRun2, std::size(kRun2), kRun2Points, nullptr};
constexpr Recipe kCloseRecipe = {32, 0, kClose, std::size(kClose), kClosePoints, nullptr};
constexpr Recipe kBrowseRecipe = {16, Units(1), kBrowse, std::size(kBrowse), nullptr, nullptr};
constexpr Recipe kJustRecipe = {16, 0, kJust, std::size(kJust), kJustPoints, nullptr};

}  // namespace

KeyedImage DrawAboutGlyph(int dpi) {
    return DrawKeyed(kAboutRecipe, dpi);
}

KeyedImage DrawRunGlyph(int dpi) {
    return DrawKeyed(kRunRecipe, dpi);
}

KeyedImage DrawRun2Glyph(int dpi) {
    return DrawKeyed(kRun2Recipe, dpi);
}

KeyedImage DrawCloseGlyph(int dpi) {
    return DrawKeyed(kCloseRecipe, dpi);
}

KeyedImage DrawBrowseGlyph(int dpi) {
    return DrawKeyed(kBrowseRecipe, dpi);
}

KeyedImage DrawJustGlyph(int dpi) {
    return DrawKeyed(kJustRecipe, dpi);
}

}  // namespace tarvik
