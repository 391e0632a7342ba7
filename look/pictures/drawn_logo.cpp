// The About window's logo: the icon's 48-unit layout (draw_logo(48) in resources/generate_resources.py),
// which it keeps at every scale, so that it looks the same at each. Above 100 % its edges and outline lie on
// whole pixels and its letters' cells are whole pixels; at 100 % it is the design's own, between pixels where it
// means to be.
#include <iterator>

#include "look/pictures/drawn_pictures.h"
#include "look/pictures/recipe.h"

namespace tarvik {

using namespace drawing;

namespace {

constexpr Rgb kBrown = {130, 92, 18};
constexpr Rgb kInside = {222, 165, 45};

// The letters A, R, H and S, 5 x 7 cells each.
constexpr auto kA = PackArt(".###.\n#...#\n#...#\n#####\n#...#\n#...#\n#...#\n");
constexpr auto kR = PackArt("####.\n#...#\n#...#\n####.\n#.#..\n#..#.\n#...#\n");
constexpr auto kH = PackArt("#...#\n#...#\n#...#\n#####\n#...#\n#...#\n#...#\n");
constexpr auto kS = PackArt(".####\n#....\n#....\n.###.\n....#\n....#\n####.\n");
constexpr PackedArt kLetters[] = {kA.Packed(), kR.Packed(), kH.Packed(), kS.Packed()};

constexpr Step kLogo[] = {
    RectStep(2.5, 6, 20.5, 14, 2, {}, kOnPixels | kWithNext),  // the tab
    RectStep(2.5, 10, 44.5, 42, 2, Solid(kBrown), kOnPixels),  // the back
    RectStep(2.5, 6, 20.5, 14, 2, {}, kOnPixels | kInset | kWithNext),
    RectStep(2.5, 10, 44.5, 42, 2, Solid(kInside), kOnPixels | kInset),
    RectStep(1.5, 17, 45.5, 43, 2, Solid(kBrown), kOnPixels),  // the front
    RectStep(1.5, 17, 45.5, 43, 2, Gradient({255, 230, 128}, {240, 184, 58}), kOnPixels | kInset | kGradientOnBox),
    // The tiles, 9 x 11 units a unit apart, each with its letter in the middle.
    RectStep(4, 24, 13, 35, 1, Solid({40, 90, 200}), kOnPixels),
    LetterStep(4, 24, 13, 35, 0),
    RectStep(14, 24, 23, 35, 1, Solid({200, 50, 40}), kOnPixels),
    LetterStep(14, 24, 23, 35, 1),
    RectStep(24, 24, 33, 35, 1, Solid({100, 100, 120}), kOnPixels),
    LetterStep(24, 24, 33, 35, 2),
    RectStep(34, 24, 43, 35, 1, Solid({30, 140, 60}), kOnPixels),
    LetterStep(34, 24, 43, 35, 3),
};

constexpr Recipe kLogoRecipe = {48, Units(1.5), kLogo, std::size(kLogo), nullptr, kLetters};

}  // namespace

KeyedImage DrawLogo(int dpi) {
    return DrawKeyed(kLogoRecipe, dpi);
}

}  // namespace tarvik
