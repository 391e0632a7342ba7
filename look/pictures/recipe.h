#pragma once
// A picture described as constant data, a list of steps, and its drawing at a display scale. Described rather than
// drawn call by call, each picture costs the shipped program a few bytes a step instead of the code to build its
// shapes; the geometry derived from the numbers (shrunk and rounded polygons, edges on whole pixels, letters in
// whole-pixel cells) is worked out here as resources/generate_resources.py works it out.

#include <cstddef>
#include <cstdint>

#include "look/pictures/pixel_image.h"

namespace tarvik::drawing {

// Numbers are kept in hundredths of a unit; n / 100.0 is the double nearest n / 100, the same one the number's
// decimal literal names.
constexpr std::int16_t Units(double value) {
    return static_cast<std::int16_t>(value * 100 + (value < 0 ? -0.5 : 0.5));
}

enum class StepKind : std::uint8_t {
    kCircle,    // centre v[0], v[1], radius v[2]
    kEllipse,   // centre v[0], v[1], radii v[2], v[3]
    kRect,      // corners v[0], v[1] and v[2], v[3], corner radius v[4]
    kPolygon,   // the v[1] points from v[0] on; shrunk by v[3] (kShrunk) and grown by v[2] with round corners
    kPolyline,  // the line through the v[1] points from v[0] on, v[2] thick on each side, with round ends
    kLetter,    // the pixel art v[4] centred in the tile v[0], v[1], v[2], v[3] in whole-pixel cells
    kPixelArt,  // the pixel art v[4] with its top-left corner at v[0], v[1], in cells of a unit
};

// How a step is drawn; flags may be combined.
enum StepFlags : std::uint8_t {
    kWithNext = 1,         // the step's shapes are painted together with the next step's, with that one's paint
    kOnPixels = 2,         // a rectangle's or a letter's tile's edges on whole pixels (above 100 %)
    kInset = 4,            // a rectangle moved inwards by the outline's width on every side
    kOpenBottom = 8,       // with kInset, not at the bottom
    kShrunk = 16,          // a polygon's edges moved inwards by v[3] first
    kGradientOnBox = 32,   // the gradient from the rectangle's top to its bottom before kInset
    kGradientInside = 64,  // the gradient from the rectangle's top to its bottom after kInset
};

// What a step paints: a colour, or a vertical gradient from `top` at `from` to `bottom` at `to` (the same where
// there is none); with `opacity` below 100 % it only tints what is drawn.
struct StepPaint {
    std::uint8_t top[3];
    std::uint8_t bottom[3];
    std::uint8_t opacity = 100;
    std::int16_t from = 0;
    std::int16_t to = 0;
};

struct Step {
    StepKind kind;
    std::uint8_t flags;
    StepPaint paint;
    std::int16_t v[5];  // in hundredths of a unit, or indexes
};

inline constexpr Rgb kWhiteInk = {255, 255, 255};

// Steps written as the script's calls are; evaluated by the compiler into the tables.
constexpr StepPaint Gradient(Rgb top, Rgb bottom, double from = 0, double to = 0) {
    return {{top.r, top.g, top.b}, {bottom.r, bottom.g, bottom.b}, 100, Units(from), Units(to)};
}
constexpr StepPaint Solid(Rgb colour) {
    return Gradient(colour, colour);
}
constexpr StepPaint Tint(Rgb colour, int percent) {
    StepPaint paint = Solid(colour);
    paint.opacity = static_cast<std::uint8_t>(percent);
    return paint;
}
constexpr Step CircleStep(double cx, double cy, double r, StepPaint paint) {
    return {StepKind::kCircle, 0, paint, {Units(cx), Units(cy), Units(r)}};
}
constexpr Step EllipseStep(double cx, double cy, double rx, double ry, StepPaint paint) {
    return {StepKind::kEllipse, 0, paint, {Units(cx), Units(cy), Units(rx), Units(ry)}};
}
constexpr Step RectStep(double x0, double y0, double x1, double y1, double radius, StepPaint paint, int flags = 0) {
    return {StepKind::kRect,
            static_cast<std::uint8_t>(flags),
            paint,
            {Units(x0), Units(y0), Units(x1), Units(y1), Units(radius)}};
}
// The polygon of `count` points from `first` on, its edges moved in by `shrink` and then out by `grow`.
constexpr Step PolygonStep(int first, int count, double grow, StepPaint paint, double shrink = 0) {
    return {StepKind::kPolygon,
            static_cast<std::uint8_t>(shrink > 0 ? kShrunk : 0),
            paint,
            {static_cast<std::int16_t>(first), static_cast<std::int16_t>(count), Units(grow), Units(shrink)}};
}
constexpr Step PolylineStep(int first, int count, double r, StepPaint paint, int flags = 0) {
    return {StepKind::kPolyline,
            static_cast<std::uint8_t>(flags),
            paint,
            {static_cast<std::int16_t>(first), static_cast<std::int16_t>(count), Units(r)}};
}
constexpr Step LetterStep(double x0, double y0, double x1, double y1, int art) {
    return {
        StepKind::kLetter, kOnPixels, {}, {Units(x0), Units(y0), Units(x1), Units(y1), static_cast<std::int16_t>(art)}};
}
constexpr Step PixelArtStep(double x, double y, int art) {
    return {StepKind::kPixelArt, 0, {}, {Units(x), Units(y), 0, 0, static_cast<std::int16_t>(art)}};
}

// Pixel art as the table keeps it, two bits a character of its text: rows of cells, each row ended by a newline,
// a '.' cell left as it is, a 'B' one black and any other white.
struct PackedArt {
    const std::uint8_t* codes;
    int count;  // of characters
};
enum ArtCode : std::uint8_t { kClear, kBlack, kWhite, kNextRow };

template <std::size_t N>
struct ArtCodes {
    std::uint8_t codes[(N + 2) / 4] = {};  // the N - 1 characters before the terminating nul
    int count = N - 1;
    constexpr PackedArt Packed() const { return {codes, count}; }
};

// Packs `text` while the program is compiled: only the packed codes are linked.
template <std::size_t N>
constexpr ArtCodes<N> PackArt(const char (&text)[N]) {
    ArtCodes<N> art;
    for (std::size_t n = 0; n + 1 < N; ++n) {
        const char c = text[n];
        const int code = c == '.' ? kClear : c == 'B' ? kBlack : c == '\n' ? kNextRow : kWhite;
        art.codes[n / 4] = static_cast<std::uint8_t>(art.codes[n / 4] | code << (2 * (n % 4)));
    }
    return art;
}

struct Recipe {
    std::int16_t size;           // units square
    std::int16_t outline;        // the width kInset moves by
    const Step* steps;           // drawn in order
    int count;                   // of steps
    const std::int16_t* points;  // x, y pairs the polygons and lines index
    const PackedArt* art;        // the pixel art steps index
};

// The picture at `dpi` / 96 pixels a unit, round(size * dpi / 96) pixels square, keyed on kKeyColour.
KeyedImage DrawKeyed(const Recipe& recipe, int dpi);
// The picture with its coverage as alpha.
PixelImage<Rgba> DrawWithAlpha(const Recipe& recipe, int dpi);

}  // namespace tarvik::drawing
