#include "look/picture_canvas.h"

#include <cmath>

namespace tarvik::drawing {

namespace {

// Soft edges are blended onto a tone between the two beige backgrounds the pictures sit on (215,215,200 and
// 239,233,224): the key colour must stay either wholly in or wholly out.
constexpr Colour kMatte = {{227, 224, 212}};
// Below this coverage a pixel becomes key colour rather than a faint halo.
constexpr double kKeyThreshold = 0.3;
// A sample in the band: three channels and its coverage.
constexpr int kSampleSize = 4;

Colour Mix(const Colour& a, const Colour& b, double t) {
    Colour mixed;
    for (int c = 0; c < 3; ++c)
        mixed.channel[c] = a.channel[c] + (b.channel[c] - a.channel[c]) * t;
    return mixed;
}

// To the nearest whole number, halves to the even one as the script's round() does, then into 0..255.
std::uint8_t ClampByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

}  // namespace

double OnPixels(double value, double scale) {
    return scale == 1 ? value : std::floor(value * scale + 0.5) / scale;
}

Canvas::Canvas(double width, double height, double scale)
    : width_(static_cast<int>(std::nearbyint(width * scale))),
      height_(static_cast<int>(std::nearbyint(height * scale))),
      unit_(kSamples * scale),
      subWidth_(width_ * kSamples),
      subHeight_(height_ * kSamples) {}

void Canvas::Fill(const Paint& paint, double opacity) {
    // The range of the shapes' union: rounding the edges outwards keeps their order, so it is the union of their
    // ranges.
    SampleRange range = SamplesWithin(shapes_[firstUnpainted_]);
    for (int k = firstUnpainted_ + 1; k < shapeCount_; ++k) {
        const SampleRange part = SamplesWithin(shapes_[k]);
        range = {std::min(range.i0, part.i0), std::max(range.i1, part.i1), std::min(range.j0, part.j0),
                 std::max(range.j1, part.j1)};
    }
    fills_[fillCount_++] = {paint, opacity, range, firstUnpainted_, shapeCount_, nullptr, 0, 0, 0};
    firstUnpainted_ = shapeCount_;
}

Canvas::SampleRange Canvas::SamplesWithin(const Shape& shape) const {
    const Box box = Bounds(shape, points_);
    return {std::max(0, static_cast<int>(std::floor(box.x0 * unit_))),
            std::min(subWidth_, static_cast<int>(std::ceil(box.x1 * unit_))),
            std::max(0, static_cast<int>(std::floor(box.y0 * unit_))),
            std::min(subHeight_, static_cast<int>(std::ceil(box.y1 * unit_)))};
}

void Canvas::PaintShapes(const Shape* shapes,
                         int count,
                         const SampleRange& range,
                         const Paint& paint,
                         double opacity,
                         const Band& band) const {
    const int end = std::min(range.j1, band.top + kSamples);
    for (int j = std::max(range.j0, band.top); j < end; ++j) {
        const double y = (j + 0.5) / unit_;
        const Colour colour = paint.gradient ? Mix(paint.top, paint.bottom,
                                                   std::min(1.0, std::max(0.0, (y - paint.y0) / (paint.y1 - paint.y0))))
                                             : paint.top;
        for (int i = range.i0; i < range.i1; ++i)
            for (int k = 0; k < count; ++k) {
                if (!Contains(shapes[k], points_, band.xs[i], y))
                    continue;
                double* sample = band.samples + ((j - band.top) * subWidth_ + i) * kSampleSize;
                if (opacity < 1.0 && !sample[3])
                    break;
                for (int c = 0; c < 3; ++c)
                    sample[c] =
                        opacity < 1.0 ? sample[c] + (colour.channel[c] - sample[c]) * opacity : colour.channel[c];
                sample[3] = 1;
                break;
            }
    }
}

void Canvas::Render(Rgb* keyed, Rgba* alpha) const {
    // The columns' centres, then the band's samples; nothing between new and delete throws.
    const int bandSize = kSamples * subWidth_ * kSampleSize;
    double* const xs = new double[subWidth_ + bandSize];
    double* const samples = xs + subWidth_;
    for (int i = 0; i < subWidth_; ++i)
        xs[i] = (i + 0.5) / unit_;
    for (int py = 0; py < height_; ++py) {
        const Band band = {samples, py * kSamples, xs};
        for (int n = 0; n < bandSize; ++n)
            samples[n] = 0;
        for (int f = 0; f < fillCount_; ++f) {
            const FillStep& fill = fills_[f];
            if (!fill.art) {
                PaintShapes(shapes_ + fill.first, fill.end - fill.first, fill.range, fill.paint, fill.opacity, band);
                continue;
            }
            // Each cell a square of its own, row after row as the script fills them: where two meet on a sample,
            // the later one's colour stays.
            double row = 0, column = 0;
            for (const char* c = fill.art; *c; ++c) {
                if (*c == '\n') {
                    ++row;
                    column = 0;
                    continue;
                }
                if (*c != '.') {
                    const Shape square = {ShapeKind::kRect,
                                          {fill.x + column * fill.cell, fill.y + row * fill.cell,
                                           fill.x + (column + 1) * fill.cell, fill.y + (row + 1) * fill.cell, 0}};
                    const double level = *c == 'B' ? 0 : 255;
                    PaintShapes(&square, 1, SamplesWithin(square), {{{level, level, level}}, {}, 0, 0, false}, 1.0,
                                band);
                }
                ++column;
            }
        }
        for (int px = 0; px < width_; ++px) {
            Colour mean;
            int n = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    const double* sample = samples + (j * subWidth_ + px * kSamples + i) * kSampleSize;
                    if (!sample[3])
                        continue;
                    for (int c = 0; c < 3; ++c)
                        mean.channel[c] += sample[c];
                    ++n;
                }
            for (int c = 0; c < 3; ++c)
                mean.channel[c] = n == 0 ? 0 : mean.channel[c] / n;
            const double share = static_cast<double>(n) / (kSamples * kSamples);
            const Colour shown = keyed ? Mix(kMatte, mean, share) : mean;
            std::uint8_t out[3];
            for (int c = 0; c < 3; ++c)
                out[c] = ClampByte(shown.channel[c]);
            const int at = py * width_ + px;
            if (!keyed)
                alpha[at] = {out[0], out[1], out[2], ClampByte(share * 255)};
            else
                keyed[at] = share < kKeyThreshold ? kKeyColour : Rgb{out[0], out[1], out[2]};
        }
    }
    delete[] xs;
}

}  // namespace tarvik::drawing
