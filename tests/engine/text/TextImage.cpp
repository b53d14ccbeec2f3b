/*
 * Rasterises text quads in software into a byte image with four bytes per pixel, row 0 at the top.
 * Drawing walks the pixels under each quad, maps each pixel centre to an atlas position, takes a
 * bilinear sample, tints it and blends it into the image. Glyph quads and outlines go through the
 * same blend step, so the order of calls decides what lies on top. Both clip to the image, whereas
 * reading a single pixel back does not.
 */
#include "TextImage.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace TextTest {

// Widening w to size_t first keeps the byte count from being multiplied in int. Channels are
// rounded, not cut: 0.12 * 255 = 30.6 is stored as 31. The background is not clamped, so its
// channels must lie in 0..1.
Image::Image(int w, int h, glm::vec4 bg) : Width(w), Height(h), Rgba(static_cast<size_t>(w) * h * 4) {
    for (size_t i = 0; i < Rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            Rgba[i + c] = static_cast<uint8_t>(std::lround(bg[c] * 255));
}

// There is no range check: x must be in 0..Width-1 and y in 0..Height-1.
glm::vec4 Image::At(int x, int y) const {
    const uint8_t* p = &Rgba[(static_cast<size_t>(y) * Width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace {

// Clamping repeats the page's border texels, which Bilinear relies on when it asks for a neighbour
// at -1 or at the page size.
glm::vec4 Texel(const Engine::Text::GlyphAtlas& atlas, int page, int x, int y) {
    const int size = atlas.PageSize();
    x = std::clamp(x, 0, size - 1);
    y = std::clamp(y, 0, size - 1);
    const uint8_t* p = atlas.PagePixels(page) + (static_cast<size_t>(y) * size + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

glm::vec4 Bilinear(const Engine::Text::GlyphAtlas& atlas, int page, float u, float v) {
    const float size = static_cast<float>(atlas.PageSize());
    // Texel centres sit at half positions, hence the -0.5. On a page 4 wide, u = 0.5 gives x =
    // 1.5, so texels 1 and 2 are mixed equally.
    const float x = u * size - 0.5f, y = v * size - 0.5f;
    // floor and not a plain cast, because x can be negative: u = 0 gives -0.5, which must become
    // texel -1 with weight 0.5, where a cast would give 0 and a negative weight.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const glm::vec4 a = Texel(atlas, page, x0, y0), b = Texel(atlas, page, x0 + 1, y0);
    const glm::vec4 c = Texel(atlas, page, x0, y0 + 1), d = Texel(atlas, page, x0 + 1, y0 + 1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// Mixes by source alpha in straight form. White at alpha 0.25 over a byte of 51 (0.2) gives 0.25 +
// 0.2 * 0.75 = 0.4, stored as 102.
void Blend(uint8_t* dst, glm::vec4 src) {
    for (int c = 0; c < 3; ++c) {
        const float d = dst[c] / 255.0f;
        dst[c] =
            static_cast<uint8_t>(std::lround(std::clamp(src[c] * src.a + d * (1 - src.a), 0.0f, 1.0f) * 255));
    }
    // Alpha accumulates by its own formula; over an opaque pixel it comes out as 1 again, so an
    // opaque image stays opaque.
    const float da = dst[3] / 255.0f;
    dst[3] = static_cast<uint8_t>(std::lround(std::clamp(src.a + da * (1 - src.a), 0.0f, 1.0f) * 255));
}

} // namespace

void Image::Draw(const Engine::Text::TextLayout& layout, const Engine::Text::GlyphAtlas& atlas,
                 glm::vec2 origin) {
    for (const auto& q : layout.Quads) {
        // The bounds are rounded outwards so that no partly covered pixel is missed; the centre
        // test in the loop then drops the extra ones.
        const int x0 = static_cast<int>(std::floor(origin.x + q.X)),
                  y0 = static_cast<int>(std::floor(origin.y + q.Y));
        const int x1 = static_cast<int>(std::ceil(origin.x + q.X + q.W)),
                  y1 = static_cast<int>(std::ceil(origin.y + q.Y + q.H));
        // Limiting the loops to the image lets a quad hang over an edge without writing outside
        // Rgba.
        for (int y = std::max(0, y0); y < std::min(Height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(Width, x1); ++x) {
                // Pixel centre in quad space, then the matching UV.
                const float s = (x + 0.5f - origin.x - q.X) / q.W, t = (y + 0.5f - origin.y - q.Y) / q.H;
                // For a quad from 10.6 to 12.2 the loop visits pixels 10, 11 and 12, but only the
                // centre 11.5 lies inside, so just pixel 11 is drawn.
                if (s < 0 || s > 1 || t < 0 || t > 1) continue;
                const glm::vec4 texel =
                    Bilinear(atlas, q.Page, q.U0 + (q.U1 - q.U0) * s, q.V0 + (q.V1 - q.V0) * t);
                // The product is per channel, so the quad's alpha fades the glyph as its colour
                // tints it.
                Blend(&Rgba[(static_cast<size_t>(y) * Width + x) * 4], texel * q.Color);
            }
        }
    }
}

// The lines lie just outside the box, leaving its inner pixels untouched: a box at x = 20 with
// width 330 gets columns 19 and 350. Parts beyond the image are skipped by put.
void Image::Frame(glm::vec2 origin, glm::vec2 size, glm::vec4 color) {
    auto put = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < Width && y < Height)
            Blend(&Rgba[(static_cast<size_t>(y) * Width + x) * 4], color);
    };
    const int x0 = static_cast<int>(origin.x), y0 = static_cast<int>(origin.y);
    const int x1 = static_cast<int>(origin.x + size.x), y1 = static_cast<int>(origin.y + size.y);
    for (int x = x0; x <= x1; ++x)
        put(x, y0 - 1), put(x, y1);
    for (int y = y0; y <= y1; ++y)
        put(x0 - 1, y), put(x1, y);
}

// The last argument is the row stride in bytes, with no padding between rows. stb returns 0 on
// failure, which becomes false.
bool Image::WritePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), Width, Height, 4, Rgba.data(), Width * 4) != 0;
}

} // namespace TextTest
