/*
 * Reduces a sprite to a grid of size by size cells, giving each a colour or rejecting it as too
 * transparent. Counting cells goes through the same test as colouring them.
 */
#include "game/content/ContentHelper.h"

#include "engine/ui/Sprite.h"
#include "game/content/ContentParameters.h"
#include "game/core/Global.h"

#include <cmath>

namespace Orvane::Content {

// `color` is written even when the result is false: opaque black for unusable input, the sampled
// colour for a cell below the threshold. Only the return value tells whether the cell is filled.
bool ContentHelper::TryGetBlockColor(const Engine::UI::Sprite* image, int x, int y, int size,
                                     EImageFilterMode filterMode, float alphaThreshold,
                                     Engine::Color& color) {
    color = Engine::Color(0, 0, 0, 1);
    if (!image || size < 1 || image->Width() <= 0 || image->Height() <= 0) return false;
    const float cw = static_cast<float>(image->Width()) / static_cast<float>(size);
    const float ch = static_cast<float>(image->Height()) / static_cast<float>(size);
    float a = 0.0f;
    if (filterMode == EImageFilterMode::Point) {
        // Takes the pixel at the cell's centre: 64 pixels over 16 cells gives cw = 4, so cell 3
        // reads pixel floor(12 + 2) = 14.
        const int px = static_cast<int>(std::floor(cw * static_cast<float>(x) + cw * 0.5f));
        const int py = static_cast<int>(std::floor(ch * static_cast<float>(y) + ch * 0.5f));
        color = image->GetPixel(px, py);
        a = color.a;
    } else {
        float r = 0, g = 0, b = 0, alpha = 0;
        int count = 0;
        // With a fractional width, neighbours share pixels: at cw = 2.5 cell 0 reads columns 0 to
        // 2 and cell 1 reads 2 to 4.
        for (int i = 0; static_cast<float>(i) < cw; ++i) {
            for (int j = 0; static_cast<float>(j) < ch; ++j) {
                const Engine::Color p = image->GetPixel(
                    static_cast<int>(std::floor(cw * static_cast<float>(x) + static_cast<float>(i))),
                    static_cast<int>(std::floor(ch * static_cast<float>(y) + static_cast<float>(j))));
                r += p.r;
                g += p.g;
                b += p.b;
                alpha += p.a;
                ++count;
            }
        }
        // A picture smaller than the grid still has at least one pixel per cell.
        if (count == 0) return false;
        const float n = static_cast<float>(count);
        color = Engine::Color(r / n, g / n, b / n, alpha / n);
        a = alpha / n;
    }
    // Alpha equal to the threshold passes, and an accepted colour is always returned fully opaque.
    if (a < alphaThreshold) return false;
    color.a = 1.0f;
    return true;
}

bool ContentHelper::TryGetBlockColor(const Engine::UI::Sprite* image, int x, int y, int size,
                                     EImageFilterMode filterMode, Engine::Color& color) {
    return TryGetBlockColor(image, x, y, size, filterMode, Global::ContentParameters().AlphaThreshold(),
                            color);
}

// Samples in Point mode, so the count can differ from the cells accepted in the averaging mode.
int ContentHelper::CountOpaqueCells(const Engine::UI::Sprite* image, int size, float alphaThreshold) {
    int count = 0;
    Engine::Color c;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (TryGetBlockColor(image, x, y, size, EImageFilterMode::Point, alphaThreshold, c)) ++count;
    return count;
}

} // namespace Orvane::Content
