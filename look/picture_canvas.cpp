#include "look/picture_canvas.h"

namespace tarvik::drawing {

namespace {

// Soft edges are blended onto a tone between the two beige backgrounds the pictures sit on (215,215,200 and
// 239,233,224): the key colour must stay either wholly in or wholly out.
constexpr Colour kMatte = {227, 224, 212};
// Below this coverage a pixel becomes key colour rather than a faint halo.
constexpr double kKeyThreshold = 0.3;

// To the nearest whole number, halves to the even one as the script's round() does, then into 0..255.
std::uint8_t ClampByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

}  // namespace

Canvas::Canvas(double width, double height, double scale, int samples)
    : width_(static_cast<int>(std::nearbyint(width * scale))),
      height_(static_cast<int>(std::nearbyint(height * scale))),
      samples_(samples),
      unit_(samples * scale),
      subWidth_(width_ * samples),
      subHeight_(height_ * samples) {}

Canvas::~Canvas() = default;

Canvas::SampleRange Canvas::SamplesWithin(const Box& box) const {
    return {std::max(0, static_cast<int>(std::floor(box.x0 * unit_))),
            std::min(subWidth_, static_cast<int>(std::ceil(box.x1 * unit_))),
            std::max(0, static_cast<int>(std::floor(box.y0 * unit_))),
            std::min(subHeight_, static_cast<int>(std::ceil(box.y1 * unit_)))};
}

void Canvas::PixelArt(double x,
                      double y,
                      std::span<const std::string_view> rows,
                      std::span<const Ink> inks,
                      double cell) {
    for (std::size_t dy = 0; dy < rows.size(); ++dy) {
        for (std::size_t dx = 0; dx < rows[dy].size(); ++dx) {
            const auto ink =
                std::find_if(inks.begin(), inks.end(), [&](const Ink& i) { return i.symbol == rows[dy][dx]; });
            if (ink == inks.end())
                continue;
            const double column = static_cast<double>(dx);
            const double row = static_cast<double>(dy);
            Fill(Rect{x + column * cell, y + row * cell, x + (column + 1) * cell, y + (row + 1) * cell}, ink->colour);
        }
    }
}

template <typename Visit>
void Canvas::Render(Visit visit) const {
    std::vector<Sample> band(static_cast<std::size_t>(samples_) * subWidth_);
    std::vector<double> xs(subWidth_);
    for (int i = 0; i < subWidth_; ++i)
        xs[i] = (i + 0.5) / unit_;
    const int full = samples_ * samples_;
    for (int py = 0; py < height_; ++py) {
        std::fill(band.begin(), band.end(), Sample{});
        for (const auto& operation : operations_)
            operation->Render({band.data(), py * samples_, samples_, subWidth_, xs.data(), unit_});
        for (int px = 0; px < width_; ++px) {
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int j = 0; j < samples_; ++j) {
                const Sample* sample = &band[static_cast<std::size_t>(j) * subWidth_ + px * samples_];
                for (int i = 0; i < samples_; ++i) {
                    if (!sample[i].covered)
                        continue;
                    r += sample[i].colour.r;
                    g += sample[i].colour.g;
                    b += sample[i].colour.b;
                    ++n;
                }
            }
            visit(px, py, n == 0 ? Coverage{} : Coverage{{r / n, g / n, b / n}, static_cast<double>(n) / full});
        }
    }
}

KeyedImage Canvas::Keyed() const {
    KeyedImage image{width_, height_, std::vector<Rgb>(static_cast<std::size_t>(width_) * height_)};
    Render([&](int x, int y, const Coverage& pixel) {
        Rgb& out = image.pixels[static_cast<std::size_t>(y) * width_ + x];
        if (pixel.share < kKeyThreshold) {
            out = kKeyColour;
            return;
        }
        const Colour blended = Mix(kMatte, pixel.colour, pixel.share);
        out = {ClampByte(blended.r), ClampByte(blended.g), ClampByte(blended.b)};
    });
    return image;
}

PixelImage<Rgba> Canvas::WithAlpha() const {
    PixelImage<Rgba> image{width_, height_, std::vector<Rgba>(static_cast<std::size_t>(width_) * height_)};
    Render([&](int x, int y, const Coverage& pixel) {
        image.pixels[static_cast<std::size_t>(y) * width_ + x] = {ClampByte(pixel.colour.r), ClampByte(pixel.colour.g),
                                                                  ClampByte(pixel.colour.b),
                                                                  ClampByte(pixel.share * 255)};
    });
    return image;
}

}  // namespace tarvik::drawing
