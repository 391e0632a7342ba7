#pragma once
// The canvas the pictures are drawn on, as resources/generate_resources.py has it: a picture of `width` x
// `height` units at `scale` pixels a unit, each pixel sampled `samples` x `samples` times at the sample
// centres (i + 0.5) / (samples * scale). A shape filled with a paint colours the samples inside it; a pixel's
// share of covered samples gives soft edges. The shapes stay in units and are sampled at the finer grid, never
// stretched. Fills are kept and played back a band of pixel rows at a time, so that a large picture needs no
// more memory than one row of samples, and each fill's samples run through an inline loop of its own shape.

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "look/picture_shapes.h"
#include "look/pixel_image.h"

namespace tarvik::drawing {

// Each pixel is sampled this many times on each axis; designs larger than 64 units (the icon's 256-pixel
// picture) take kLargeSamples, which is enough for their size and keeps their time down.
inline constexpr int kSamples = 4;
inline constexpr int kLargeSamples = 2;
inline int SamplesFor(int designSize) {
    return designSize <= 64 ? kSamples : kLargeSamples;
}

// Colour components from 0 to 255, as fractions where paints mix them.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
};

inline constexpr Colour kWhite = {255, 255, 255};

inline Colour Mix(const Colour& a, const Colour& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// What a fill paints: one colour, or a vertical gradient from `top` at y0 to `bottom` at y1, flat beyond.
struct Paint {
    Colour top;
    Colour bottom;
    double y0 = 0;
    double y1 = 0;
    bool gradient = false;

    // Implicit: a colour is a paint.
    Paint(const Colour& colour) : top(colour) {}
    Paint(const Colour& top, const Colour& bottom, double y0, double y1)
        : top(top), bottom(bottom), y0(y0), y1(y1), gradient(true) {}

    // The colour at height y (the same along a row).
    Colour At(double y) const {
        if (!gradient)
            return top;
        const double t = std::min(1.0, std::max(0.0, (y - y0) / (y1 - y0)));
        return Mix(top, bottom, t);
    }
};

inline Paint VerticalGradient(const Colour& top, const Colour& bottom, double y0, double y1) {
    return Paint(top, bottom, y0, y1);
}

// `value` units moved to the nearest pixel edge at `scale`, so that an edge drawn crisp at 96 DPI stays
// crisp (a 1-unit outline would be 1.25 pixels at 125 %, soft on one side). At scale 1 the design's own
// value, which may lie between pixels on purpose.
inline double OnPixels(double value, double scale) {
    return scale == 1 ? value : std::floor(value * scale + 0.5) / scale;
}

// A character of pixel art and the colour it stands for.
struct Ink {
    char symbol;
    Colour colour;
};

class Canvas {
  public:
    Canvas(double width, double height, double scale, int samples = kSamples);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Paints `shape` with `paint`; with `opacity` below 1 it only tints what is already drawn (highlights,
    // shadows).
    template <typename Shape>
    void Fill(Shape shape, const Paint& paint, double opacity = 1.0);

    // The cells of a small bitmap, each `cell` units square, its top-left corner at (x, y): a cell whose
    // character has an ink takes its colour, the others are left as they are.
    void PixelArt(double x,
                  double y,
                  std::span<const std::string_view> rows,
                  std::span<const Ink> inks,
                  double cell = 1.0);

    // Opaque pixels: soft edges blended onto the matte, pixels less than 30 % covered the key colour.
    KeyedImage Keyed() const;
    // Each pixel's colour (the mean of its covered samples) with its coverage as alpha; uncovered ones
    // are transparent black.
    PixelImage<Rgba> WithAlpha() const;

  private:
    struct Sample {
        Colour colour;
        bool covered = false;
    };
    // The samples of rows [top, top + count) of the sample grid, `stride` to a row; `xs` holds the centre of
    // each column, `unit` the samples a unit.
    struct Band {
        Sample* samples;
        int top;
        int count;
        int stride;
        const double* xs;
        double unit;
    };
    // Samples [i0, i1) x [j0, j1) of the grid.
    struct SampleRange {
        int i0, i1, j0, j1;
    };
    // A fill kept to be played back over each band, on the samples within its shape's bounding box.
    class Operation {
      public:
        Operation(const Paint& paint, double opacity, const SampleRange& range)
            : paint_(paint), opacity_(opacity), range_(range) {}
        virtual ~Operation() = default;
        virtual void Render(const Band& band) const = 0;

      protected:
        // Paints a sample found inside the shape.
        void PaintSample(Sample& sample, const Colour& colour) const {
            if (opacity_ < 1.0) {
                if (!sample.covered)
                    return;
                sample.colour = Mix(sample.colour, colour, opacity_);
                return;
            }
            sample = {colour, true};
        }

        Paint paint_;
        double opacity_;
        SampleRange range_;
    };
    template <typename Shape>
    class FillOperation;

    // The samples whose centres may lie in `box`.
    SampleRange SamplesWithin(const Box& box) const;
    // A pixel's mean colour of its covered samples and its coverage from 0 to 1.
    struct Coverage {
        Colour colour;
        double share = 0;
    };

    template <typename Visit>
    void Render(Visit visit) const;

    int width_;
    int height_;
    int samples_;
    double unit_;  // samples a unit: the integer `samples` itself at scale 1
    int subWidth_;
    int subHeight_;
    std::vector<std::unique_ptr<Operation>> operations_;
};

template <typename Shape>
class Canvas::FillOperation : public Operation {
  public:
    FillOperation(Shape shape, const Paint& paint, double opacity, const SampleRange& range)
        : Operation(paint, opacity, range), shape_(std::move(shape)) {}

    void Render(const Band& band) const override {
        const int first = std::max(range_.j0, band.top);
        const int end = std::min(range_.j1, band.top + band.count);
        for (int j = first; j < end; ++j) {
            const double y = (j + 0.5) / band.unit;
            const Colour colour = paint_.At(y);
            Sample* row = band.samples + static_cast<std::size_t>(j - band.top) * band.stride;
            for (int i = range_.i0; i < range_.i1; ++i)
                if (shape_.Contains(band.xs[i], y))
                    PaintSample(row[i], colour);
        }
    }

  private:
    Shape shape_;
};

template <typename Shape>
void Canvas::Fill(Shape shape, const Paint& paint, double opacity) {
    const SampleRange range = SamplesWithin(shape.Bounds());
    if (range.i0 < range.i1 && range.j0 < range.j1)
        operations_.push_back(std::make_unique<FillOperation<Shape>>(std::move(shape), paint, opacity, range));
}

}  // namespace tarvik::drawing
