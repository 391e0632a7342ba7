#include "look/pictures/recipe.h"

#include <cmath>

#include "look/pictures/canvas.h"
#include "look/pictures/drawn_pictures.h"

namespace tarvik::drawing {

namespace {

// A fill has a few shapes, its polygons and lines a few points.
constexpr int kMaxShapes = 8;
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

// Plays the recipe's steps onto the row's samples.
void Play(const Recipe& recipe, double scale, SampleRow& row) {
    // The shapes and corners of the fill being gathered.
    Shape shapes[kMaxShapes];
    int shapeCount = 0;
    Point points[kMaxPoints];
    int pointCount = 0;
    for (int s = 0; s < recipe.count; ++s) {
        const Step& step = recipe.steps[s];
        const StepPaint& given = step.paint;
        // Circles, ellipses and rectangles are shapes of the same numbers.
        Shape& shape = shapes[shapeCount];
        shape = {static_cast<ShapeKind>(step.kind), {}, 0, 0};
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
                ++shapeCount;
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
                ++shapeCount;
                break;
            case StepKind::kPolygon:
            case StepKind::kPolyline: {
                const int count = step.v[1];
                Point* const corners = points + pointCount;
                for (int k = 0; k < count; ++k)
                    corners[k] = {InUnits(recipe.points[2 * (step.v[0] + k)]),
                                  InUnits(recipe.points[2 * (step.v[0] + k) + 1])};
                if (step.flags & kShrunk) {
                    Point shrunk[kMaxPoints];
                    ShrinkConvex(corners, count, v[3], shrunk);
                    for (int k = 0; k < count; ++k)
                        corners[k] = shrunk[k];
                }
                const bool polygon = step.kind == StepKind::kPolygon;
                const double r = v[2];
                if (polygon) {
                    shape = {ShapeKind::kPolygon, {}, pointCount, count};
                    ++shapeCount;
                }
                pointCount += count;
                // A polygon is grown by round-ended lines along its edges, the last one closing it.
                const int lines = polygon ? (r > 0 ? count : 0) : count - 1;
                for (int k = 0; k < lines; ++k) {
                    const Point& p = corners[k];
                    const Point& q = corners[(k + 1) % count];
                    shapes[shapeCount++] = {ShapeKind::kCapsule, {p.x, p.y, q.x, q.y, r}, 0, 0};
                }
                break;
            }
            case StepKind::kLetter:
            case StepKind::kPixelArt: {
                double x = v[0], y = v[1], cell = 1;
                if (step.kind == StepKind::kLetter) {
                    // A letter's cells are whole pixels (cells of 1.25 pixels would draw its strokes unevenly), as
                    // many as the scale rounds to, centred in the tile (kOnPixels) on a pixel edge. At 100 % that is
                    // the script's whole units from the tile's corner, as the tiles leave an even number of units
                    // around the letters.
                    const double pixels = std::max(1.0, std::floor(scale + 0.5));
                    const double width = kLetterColumns * pixels;
                    const double height = kLetterRows * pixels;
                    x = std::floor(v[0] * scale + (v[2] - v[0]) * scale / 2 - width / 2 + 0.5) / scale;
                    y = std::floor(v[1] * scale + (v[3] - v[1]) * scale / 2 - height / 2 + 0.5) / scale;
                    cell = pixels / scale;
                }
                // Each cell a square of its own, row after row as the script fills them: where two meet on a
                // sample, the later one's colour stays.
                const PackedArt& art = recipe.art[step.v[4]];
                double line = 0, column = 0;
                for (int n = 0; n < art.count; ++n) {
                    const int code = art.codes[n / 4] >> (2 * (n % 4)) & 3;
                    if (code == kNextRow) {
                        ++line;
                        column = 0;
                        continue;
                    }
                    if (code != kClear) {
                        const Shape square = {
                            ShapeKind::kRect,
                            {x + column * cell, y + line * cell, x + (column + 1) * cell, y + (line + 1) * cell, 0},
                            0,
                            0};
                        const double level = code == kBlack ? 0 : 255;
                        row.Fill(&square, 1, nullptr, {{{level, level, level}}, {}, 0, 0, false}, 1.0);
                    }
                    ++column;
                }
                continue;
            }
        }
        if (step.flags & kWithNext)
            continue;
        row.Fill(shapes, shapeCount, points, paint, given.opacity / 100.0);
        shapeCount = 0;
        pointCount = 0;
    }
}

// The picture drawn into `keyed` or `alpha`, `pixels` x `pixels` of them.
void Draw(const Recipe& recipe, int dpi, int pixels, Rgb* keyed, Rgba* alpha) {
    const double scale = DrawingScale(dpi);
    SampleRow row(pixels, scale);
    for (int y = 0; y < pixels; ++y) {
        Play(recipe, scale, row);
        row.Resolve(keyed, alpha);
    }
}

int SizeAt(const Recipe& recipe, int dpi) {
    return static_cast<int>(std::nearbyint(recipe.size * DrawingScale(dpi)));
}

}  // namespace

KeyedImage DrawKeyed(const Recipe& recipe, int dpi) {
    const int size = SizeAt(recipe, dpi);
    KeyedImage image{size, size, std::vector<Rgb>(size * size)};
    Draw(recipe, dpi, size, image.pixels.data(), nullptr);
    return image;
}

PixelImage<Rgba> DrawWithAlpha(const Recipe& recipe, int dpi) {
    const int size = SizeAt(recipe, dpi);
    PixelImage<Rgba> image{size, size, std::vector<Rgba>(size * size)};
    Draw(recipe, dpi, size, nullptr, image.pixels.data());
    return image;
}

}  // namespace tarvik::drawing
