#pragma once
// How a picture becomes the colours of a square grid of cubes.
//
// A size x size grid is laid over the whole picture (row 0 of the picture is its bottom, so cell y = 0
// is the bottom row). Cell widths are W / size and H / size as floats. Point sampling reads the pixel
// at the cell's centre, (floor(cw x + cw / 2), floor(ch y + ch / 2)); Bilinear averages every pixel
// (floor(cw x + i), floor(ch y + j)) for whole i < cw and j < ch. A cell whose alpha is below the
// threshold has no cube; otherwise its colour comes back opaque. No picture, or a grid size below 1,
// has no cell at all.
#include "engine/core/Color.h"

namespace Engine::UI {
class Sprite;
}

namespace Orvane::Content {

enum class EImageFilterMode { Point = 0, Bilinear = 1 };

class ContentHelper {
public:
    /// The colour of cell (x, y) of a size x size grid over `image`; false where it is transparent.
    static bool TryGetBlockColor(const Engine::UI::Sprite* image, int x, int y, int size,
                                 EImageFilterMode filterMode, float alphaThreshold, Engine::Color& color);
    /// The same with ContentParameters.alphaThreshold.
    static bool TryGetBlockColor(const Engine::UI::Sprite* image, int x, int y, int size,
                                 EImageFilterMode filterMode, Engine::Color& color);
    /// Cells of a size x size grid over `image` that get a cube (Point sampling).
    static int CountOpaqueCells(const Engine::UI::Sprite* image, int size, float alphaThreshold);
};

} // namespace Orvane::Content
