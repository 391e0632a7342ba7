#pragma once
// The canvas the pictures are drawn on, as resources/generate_resources.py has it: a picture of `width` x
// `height` units at `scale` pixels a unit, each pixel sampled kSamples x kSamples times at the sample centres
// (i + 0.5) / (kSamples * scale). A fill colours the samples inside its shapes; a pixel's share of covered samples
// gives soft edges. The shapes stay in units and are sampled at the finer grid, never stretched. Fills are kept
// and played back one row of pixels at a time, so that a large picture needs no more memory than one row of
// samples. A picture has a handful of fills, so the canvas keeps them in small arrays of its own.

#include "look/picture_shapes.h"
#include "look/pixel_image.h"

namespace tarvik::drawing {

// Each pixel is sampled this many times on each axis.
inline constexpr int kSamples = 4;

// Red, green and blue from 0 to 255, as fractions where paints mix them.
struct Colour {
    double channel[3] = {};
};

// What a fill paints: one colour, or a vertical gradient from `top` at y0 to `bottom` at y1, flat beyond.
struct Paint {
    Colour top;
    Colour bottom;
    double y0 = 0;
    double y1 = 0;
    bool gradient = false;
};

// `value` units moved to the nearest pixel edge at `scale`, so that an edge drawn crisp at 96 DPI stays
// crisp (a 1-unit outline would be 1.25 pixels at 125 %, soft on one side). At scale 1 the design's own
// value, which may lie between pixels on purpose.
double OnPixels(double value, double scale);

class Canvas {
  public:
    Canvas(double width, double height, double scale);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // A polygon's corners, which a kPolygon shape then names by the index answered.
    int AddPoints(const Point* points, int count) {
        for (int i = 0; i < count; ++i)
            points_[pointCount_ + i] = points[i];
        pointCount_ += count;
        return pointCount_ - count;
    }
    // Adds a shape to the ones the next Fill paints together.
    void Add(const Shape& shape) { shapes_[shapeCount_++] = shape; }
    // Paints the shapes added since the last fill; with `opacity` below 1 it only tints what is already drawn
    // (highlights, shadows).
    void Fill(const Paint& paint, double opacity);
    // The cells of a small bitmap, each `cell` units square, its top-left corner at (x, y): `art` holds its rows,
    // each ended by a newline; a 'B' cell is black, a '.' one left as it is, any other white.
    void PixelArt(double x, double y, double cell, const char* art) {
        fills_[fillCount_++] = {{}, 1.0, {}, 0, 0, art, x, y, cell};
    }

    // Plays the fills back into `keyed` or, when that is null, into `alpha`, each as many pixels as the canvas.
    // Keyed: soft edges blended onto the matte, pixels less than 30 % covered the key colour. Alpha: each pixel's
    // colour (the mean of its covered samples) with its coverage as alpha, uncovered ones transparent black.
    void Render(Rgb* keyed, Rgba* alpha) const;

  private:
    static constexpr int kMaxShapes = 16;
    static constexpr int kMaxPoints = 16;
    static constexpr int kMaxFills = 16;

    // Samples [i0, i1) x [j0, j1) of the grid; empty where i0 >= i1 or j0 >= j1.
    struct SampleRange {
        int i0, i1, j0, j1;
    };
    // Shapes [first, end) painted with `paint`, or with `art` the cells of pixel art.
    struct FillStep {
        Paint paint;
        double opacity;
        SampleRange range;
        int first, end;
        const char* art;
        double x, y, cell;
    };
    // One row of pixels' samples, the grid's rows [top, top + kSamples): each sample its colour's three channels
    // and 1 where it is covered. `xs` holds each column's centre.
    struct Band {
        double* samples;
        int top;
        const double* xs;
    };

    // The samples whose centres may lie in `shape`.
    SampleRange SamplesWithin(const Shape& shape) const;
    // Paints the band's samples within `range` that lie in any of `shapes`.
    void PaintShapes(const Shape* shapes,
                     int count,
                     const SampleRange& range,
                     const Paint& paint,
                     double opacity,
                     const Band& band) const;

    int width_;
    int height_;
    double unit_;  // samples a unit
    int subWidth_;
    int subHeight_;
    int shapeCount_ = 0;
    int pointCount_ = 0;
    int fillCount_ = 0;
    int firstUnpainted_ = 0;
    Shape shapes_[kMaxShapes];
    Point points_[kMaxPoints];
    FillStep fills_[kMaxFills];
};

}  // namespace tarvik::drawing
