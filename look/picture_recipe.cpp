#include "look/picture_recipe.h"

#include <cmath>

#include "look/drawn_pictures.h"
#include "look/picture_canvas.h"

namespace tarvik::drawing {

namespace {

// Polygons and lines have a few points each.
constexpr int kMaxPoints = 8;
// A letter's cells: 5 columns, 7 rows.
constexpr int kLetterColumns = 5;
constexpr int kLetterRows = 7;

static_assert(static_cast<int>(StepKind::kCircle) == static_cast<int>(ShapeKind::kCircle) &&
              static_cast<int>(StepKind::kEllipse) == static_cast<int>(ShapeKind::kEllipse) &&
              static_cast<int>(StepKind::kRect) == static_cast<int>(ShapeKind::kRect));

double InUnits(std::int16_t hundredths) {
    return hundredths / 100.0;
}

void Play(const Recipe& recipe, double scale, Canvas& canvas) {
    for (int s = 0; s < recipe.count; ++s) {
        const Step& step = recipe.steps[s];
        const StepPaint& given = step.paint;
        // Circles, ellipses and rectangles are shapes of the same numbers.
        Shape shape = {static_cast<ShapeKind>(step.kind), {}};
        double* const v = shape.v;
        for (int k = 0; k < 5; ++k)
            v[k] = InUnits(step.v[k]);
        Paint paint;
        for (int c = 0; c < 3; ++c) {
            paint.top.channel[c] = given.top[c];
            paint.bottom.channel[c] = given.bottom[c];
        }
        paint.y0 = InUnits(given.from);
        paint.y1 = InUnits(given.to);
        paint.gradient = given.from != given.to || (step.flags & (kGradientOnBox | kGradientInside));
        if (step.flags & kOnPixels)
            for (int k = 0; k < 4; ++k)
                v[k] = OnPixels(v[k], scale);
        switch (step.kind) {
            case StepKind::kCircle:
            case StepKind::kEllipse:
                canvas.Add(shape);
                break;
            case StepKind::kRect:
                if (step.flags & kGradientOnBox) {
                    paint.y0 = v[1];
                    paint.y1 = v[3];
                }
                if (step.flags & kInset) {
                    const double d = OnPixels(InUnits(recipe.outline), scale);
                    v[0] = v[0] + d;
                    v[1] = v[1] + d;
                    v[2] = v[2] - d;
                    if (!(step.flags & kOpenBottom))
                        v[3] = v[3] - d;
                    v[4] = std::max(0.0, v[4] - d);
                }
                if (step.flags & kGradientInside) {
                    paint.y0 = v[1];
                    paint.y1 = v[3];
                }
                canvas.Add(shape);
                break;
            case StepKind::kPolygon:
            case StepKind::kPolyline: {
                const int count = step.v[1];
                Point points[kMaxPoints];
                for (int k = 0; k < count; ++k)
                    points[k] = {InUnits(recipe.points[2 * (step.v[0] + k)]),
                                 InUnits(recipe.points[2 * (step.v[0] + k) + 1])};
                if (step.flags & kShrunk) {
                    Point shrunk[kMaxPoints];
                    ShrinkConvex(points, count, v[3], shrunk);
                    for (int k = 0; k < count; ++k)
                        points[k] = shrunk[k];
                }
                const bool polygon = step.kind == StepKind::kPolygon;
                if (polygon)
                    canvas.Add({ShapeKind::kPolygon,
                                {static_cast<double>(canvas.AddPoints(points, count)), static_cast<double>(count)}});
                // A polygon is grown by round-ended lines along its edges, the last one closing it.
                const int lines = polygon ? (v[2] > 0 ? count : 0) : count - 1;
                for (int k = 0; k < lines; ++k) {
                    const Point& p = points[k];
                    const Point& q = points[(k + 1) % count];
                    canvas.Add({ShapeKind::kCapsule, {p.x, p.y, q.x, q.y, v[2]}});
                }
                break;
            }
            case StepKind::kLetter: {
                const char* art = recipe.art[step.v[4]];
                if (scale == 1) {
                    // Whole units from the tile's corner, the odd one left and above.
                    canvas.PixelArt(v[0] + static_cast<int>(v[2] - v[0] - kLetterColumns) / 2,
                                    v[1] + static_cast<int>(v[3] - v[1] - kLetterRows) / 2, 1.0, art);
                    break;
                }
                // Scaled, a letter's cells are whole pixels (cells of 1.25 pixels would draw its strokes
                // unevenly), as many as the scale rounds to, centred in the tile (kOnPixels) on a pixel edge.
                const double pixels = std::max(1.0, std::floor(scale + 0.5));
                const double width = kLetterColumns * pixels;
                const double height = kLetterRows * pixels;
                const double atX = std::floor(v[0] * scale + (v[2] - v[0]) * scale / 2 - width / 2 + 0.5);
                const double atY = std::floor(v[1] * scale + (v[3] - v[1]) * scale / 2 - height / 2 + 0.5);
                canvas.PixelArt(atX / scale, atY / scale, pixels / scale, art);
                break;
            }
            case StepKind::kPixelArt:
                canvas.PixelArt(v[0], v[1], 1.0, recipe.art[step.v[4]]);
                break;
        }
        if (step.kind < StepKind::kLetter && !(step.flags & kWithNext))
            canvas.Fill(paint, given.opacity / 100.0);
    }
}

// The picture played onto a canvas and rendered into `keyed` or `alpha`, `size` x `size` pixels.
void Draw(const Recipe& recipe, int dpi, Rgb* keyed, Rgba* alpha) {
    const double scale = DrawingScale(dpi);
    Canvas canvas(recipe.size, recipe.size, scale);
    Play(recipe, scale, canvas);
    canvas.Render(keyed, alpha);
}

int SizeAt(const Recipe& recipe, int dpi) {
    return static_cast<int>(std::nearbyint(recipe.size * DrawingScale(dpi)));
}

}  // namespace

KeyedImage DrawKeyed(const Recipe& recipe, int dpi) {
    const int size = SizeAt(recipe, dpi);
    KeyedImage image{size, size, std::vector<Rgb>(size * size)};
    Draw(recipe, dpi, image.pixels.data(), nullptr);
    return image;
}

PixelImage<Rgba> DrawWithAlpha(const Recipe& recipe, int dpi) {
    const int size = SizeAt(recipe, dpi);
    PixelImage<Rgba> image{size, size, std::vector<Rgba>(size * size)};
    Draw(recipe, dpi, nullptr, image.pixels.data());
    return image;
}

}  // namespace tarvik::drawing
