#include "look/pictures/canvas.h"

#include <cmath>

namespace tarvik::drawing {

namespace {

// Soft edges are blended onto a tone between the two beige backgrounds the pictures sit on (215,215,200 and
// 239,233,224): the key colour must stay either wholly in or wholly out.
constexpr Colour kMatte = {{227, 224, 212}};
// Below this coverage a pixel becomes key colour rather than a faint halo.
constexpr double kKeyThreshold = 0.3;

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

void SampleRow::Fill(const Shape* shapes, int count, const Point* points, const Paint& paint, double opacity) noexcept {
    // The samples of the row whose centres may lie in the shapes' union.
    Box box = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int k = 0; k < count; ++k) {
        const Box part = Bounds(shapes[k], points);
        box = {std::min(box.x0, part.x0), std::min(box.y0, part.y0), std::max(box.x1, part.x1),
               std::max(box.y1, part.y1)};
    }
    const double edges[4] = {box.x0, box.y0, box.x1, box.y1};
    int range[4];
    for (int e = 0; e < 4; ++e)
        range[e] = static_cast<int>(e < 2 ? std::floor(edges[e] * unit_) : std::ceil(edges[e] * unit_));
    const int i0 = std::max(0, range[0]);
    const int j0 = std::max(top_, range[1]);
    const int i1 = std::min(columns_, range[2]);
    const int j1 = std::min(top_ + kSamples, range[3]);
    for (int j = j0; j < j1; ++j) {
        const double y = (j + 0.5) / unit_;
        const Colour colour = paint.gradient ? Mix(paint.top, paint.bottom,
                                                   std::min(1.0, std::max(0.0, (y - paint.y0) / (paint.y1 - paint.y0))))
                                             : paint.top;
        for (int i = i0; i < i1; ++i)
            for (int k = 0; k < count; ++k) {
                if (!Contains(shapes[k], points, xs_[i], y))
                    continue;
                double* sample = samples_ + ((j - top_) * columns_ + i) * kSampleSize;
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

void SampleRow::Resolve(Rgb* keyed, Rgba* alpha) noexcept {
    const int first = top_ / kSamples * pixels_;
    for (int px = 0; px < pixels_; ++px) {
        Colour mean = {};
        int n = 0;
        for (int j = 0; j < kSamples; ++j)
            for (int i = 0; i < kSamples; ++i) {
                const double* sample = samples_ + (j * columns_ + px * kSamples + i) * kSampleSize;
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
        std::uint8_t out[4];
        for (int c = 0; c < 4; ++c)
            out[c] = ClampByte(c < 3 ? shown.channel[c] : share * 255);
        if (!keyed)
            alpha[first + px] = {out[0], out[1], out[2], out[3]};
        else
            keyed[first + px] = share < kKeyThreshold ? kKeyColour : Rgb{out[0], out[1], out[2]};
    }
    top_ += kSamples;
    for (int n = 0; n < kSamples * columns_ * kSampleSize; ++n)
        samples_[n] = 0;
}

}  // namespace tarvik::drawing
