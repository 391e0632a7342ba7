#pragma once
// The canvas the pictures are drawn on, as resources/generate_resources.py has it: a picture `pixels` square at
// `scale` pixels a unit, each pixel sampled kSamples x kSamples times at the sample centres
// (i + 0.5) / (kSamples * scale). A fill colours the samples inside its shapes; a pixel's share of covered samples
// gives soft edges. The shapes stay in units and are sampled at the finer grid, never stretched. The canvas holds
// one row of pixels' samples: the picture's fills are played onto each row in turn, so that a large picture needs
// no more memory than that.

#include "look/pictures/pixel_image.h"
#include "look/pictures/shapes.h"

namespace tarvik::drawing {

// Each pixel is sampled this many times on each axis.
inline constexpr int kSamples = 4;

// Red, green and blue from 0 to 255, as fractions where paints mix them.
struct Colour {
    double channel[3];
};

// What a fill paints: one colour, or a vertical gradient from `top` at y0 to `bottom` at y1, flat beyond.
struct Paint {
    Colour top;
    Colour bottom;
    double y0;
    double y1;
    bool gradient;
};

// `value` units moved to the nearest pixel edge at `scale`, so that an edge drawn crisp at 96 DPI stays
// crisp (a 1-unit outline would be 1.25 pixels at 125 %, soft on one side). At scale 1 the design's own
// value, which may lie between pixels on purpose.
double OnPixels(double value, double scale);

class SampleRow {
  public:
    // The first row of a picture `pixels` square at `scale` pixels a unit.
    SampleRow(int pixels, double scale)
        : pixels_(pixels),
          unit_(kSamples * scale),
          columns_(pixels * kSamples),
          xs_(new double[columns_ * (1 + kSamples * kSampleSize)]()),
          samples_(xs_ + columns_) {
        for (int i = 0; i < columns_; ++i)
            xs_[i] = (i + 0.5) / unit_;
    }
    ~SampleRow() { delete[] xs_; }
    SampleRow(const SampleRow&) = delete;
    SampleRow& operator=(const SampleRow&) = delete;

    // Paints the row's samples that lie in any of `shapes` (whose polygons' corners are `points`); with
    // `opacity` below 1 it only tints what is already drawn (highlights, shadows).
    void Fill(const Shape* shapes, int count, const Point* points, const Paint& paint, double opacity) noexcept;
    // Writes the row's pixels into its row of the picture `keyed` or, when that is null, of `alpha`, and moves on
    // to the next row.
    // Keyed: soft edges blended onto the matte, pixels less than 30 % covered the key colour. Alpha: each pixel's
    // colour (the mean of its covered samples) with its coverage as alpha, uncovered ones transparent black.
    void Resolve(Rgb* keyed, Rgba* alpha) noexcept;

  private:
    // A sample: its colour's three channels and 1 where it is covered.
    static constexpr int kSampleSize = 4;

    int pixels_;
    double unit_;      // samples a unit
    int columns_;      // samples across
    int top_ = 0;      // the grid's row the samples start at
    double* xs_;       // each column's centre, then the samples
    double* samples_;  // kSamples rows of columns_, each sample its three channels and 1 where covered
};

}  // namespace tarvik::drawing
