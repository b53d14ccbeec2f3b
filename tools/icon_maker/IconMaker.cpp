// The icon maker: draws the board's ball icons and the talent icons as PNG sprites, so the pictures
// follow the designer data they stand for.
//
//     tool_icon_maker                  every icon of assets/Sprites/Icons.json (talents, ranks and the
//                                      default avatar) and of
//                                      assets/Parameters/BallsParameters.json (balls)
//     tool_icon_maker --assets DIR     another copy of the assets
//
// A ball icon is a lit sphere in the level's Color with a halo of its GlowColor as strong as its Glow;
// it is written to the level's Icon path. A badge icon (talent, rank, avatar) is its glyph (a colour emoji)
// on a round badge shaded from `top` to `bottom`, written to the sprite path of the recipe. Pictures are
// `size` pixels square, straight alpha.
#include "engine/core/Color.h"
#include "engine/scene/Reflect.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/Utf8.h"

#include <CLI/CLI.hpp>
#include <stb_image_write.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Square grid of pixels, row by row with y down, fully transparent at the start. Colours are kept
// multiplied by their alpha so that layers can be stacked with one formula; Save turns them back
// into straight alpha.
struct Canvas {
    int size;
    std::vector<glm::vec4> px; // premultiplied

    explicit Canvas(int s) : size(s), px(static_cast<size_t>(s * s), glm::vec4(0.0f)) {}
    // Does no range check, so x and y must lie in 0..size-1; Blend tests them before it calls
    // this.
    glm::vec4& At(int x, int y) { return px[static_cast<size_t>(y * size + x)]; }
    /// Source-over with a straight colour and a coverage.
    void Blend(int x, int y, glm::vec3 rgb, float alpha) {
        // Pixels off the canvas and zero coverage are dropped here, so callers can pass a falloff
        // that has reached zero. Alpha above 1 is not clamped.
        if (x < 0 || y < 0 || x >= size || y >= size || alpha <= 0.0f) return;
        glm::vec4& d = At(x, y);
        const glm::vec4 s(rgb * alpha, alpha);
        // White at alpha 0.25 over opaque black gives 0.25 + 0 * 0.75 = 0.25 in colour and 0.25 +
        // 1 * 0.75 = 1 in alpha.
        d = s + d * (1.0f - alpha);
    }
    // Returns false when the PNG writer fails; a folder that cannot be created throws instead.
    bool Save(const fs::path& file) const {
        std::vector<uint8_t> out(static_cast<size_t>(size * size * 4));
        for (size_t i = 0; i < px.size(); ++i) {
            const glm::vec4 p = px[i];
            const float a = std::clamp(p.a, 0.0f, 1.0f);
            // Undoes the premultiplication: a stored 0.25 at alpha 0.5 becomes 0.5 and is written
            // as 128. Empty pixels skip the division by zero and become black.
            const glm::vec3 c = a > 0.0f ? glm::clamp(glm::vec3(p) / a, 0.0f, 1.0f) : glm::vec3(0.0f);
            out[i * 4 + 0] = static_cast<uint8_t>(std::lround(c.r * 255.0f));
            out[i * 4 + 1] = static_cast<uint8_t>(std::lround(c.g * 255.0f));
            out[i * 4 + 2] = static_cast<uint8_t>(std::lround(c.b * 255.0f));
            out[i * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
        fs::create_directories(file.parent_path());
        return stbi_write_png(file.string().c_str(), size, size, 4, out.data(), size * 4) != 0;
    }
};

glm::vec3 Rgb(const Engine::Color& c) {
    return {c.r, c.g, c.b};
}

// A missing key, a value that is not a string and a string FromHex rejects all end in the
// fallback. Alpha in the parsed colour is dropped.
glm::vec3 ColorOf(const Engine::Json& j, const char* key, glm::vec3 fallback) {
    if (!j.contains(key) || !j[key].is_string()) return fallback;
    const auto c = Engine::Color::FromHex(j[key].get<std::string>());
    return c ? Rgb(*c) : fallback;
}

// Eased step from 0 at edge0 to 1 at edge1, flat beyond both. The edges must differ. The drawing
// code uses 1 - Smooth(...) for a falling edge.
float Smooth(float edge0, float edge1, float v) {
    const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// A lit sphere with a soft shadow under it and a halo of the glow colour.
void DrawBall(Canvas& c, glm::vec3 color, glm::vec3 glowColor, float glow) {
    const float n = static_cast<float>(c.size);
    const glm::vec2 centre(n * 0.5f, n * 0.5f);
    // The margin leaves room for the halo, which ends at 1.38 radii: at size 160 the radius is
    // 57.6 and the halo stops at 79.5, just inside the half width of 80.
    const float radius = n * 0.36f;
    // Glow of 3 or more gives the full halo, 1.5 gives half, and zero or less gives none.
    const float halo = std::clamp(glow / 3.0f, 0.0f, 1.0f);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, -0.6f, 0.75f)); // from the upper left
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Distance in radii, so 1 is the sphere's silhouette and the thresholds below hold at
            // any size.
            const float d = glm::length(p - centre) / radius;
            // Halo and contact shadow first, under the sphere.
            if (halo > 0.0f && d > 0.9f)
                c.Blend(x, y, glowColor, 0.55f * halo * (1.0f - Smooth(0.9f, 1.38f, d)));
            // Measured from a centre moved down by 0.12 radii. At the silhouette's lowest point
            // this is 0.88, full shadow; at its highest it is 1.12, no shadow.
            const float shadow = glm::length((p - centre - glm::vec2(0.0f, radius * 0.12f)) / radius);
            if (d > 0.98f) c.Blend(x, y, glm::vec3(0.0f), 0.35f * (1.0f - Smooth(0.95f, 1.12f, shadow)));
            // Soft edge for antialiasing: the fade from 0.985 to 1 is about 0.86 pixels wide at
            // size 160.
            const float cover = 1.0f - Smooth(0.985f, 1.0f, d);
            if (cover <= 0.0f) continue;
            const glm::vec2 q = (p - centre) / radius;
            // Lifts the pixel onto the half sphere facing the viewer, with z towards the eye. The
            // max keeps rounding near the edge from handing sqrt a negative number.
            const glm::vec3 normal(q.x, q.y, std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q))));
            const float diffuse = std::max(0.0f, glm::dot(normal, light));
            // 0 in the middle, where the surface faces the viewer, and 1 at the silhouette.
            const float rim = std::pow(1.0f - normal.z, 2.0f);
            const float highlight =
                std::pow(std::max(0.0f, glm::dot(glm::reflect(-light, normal), glm::vec3(0, 0, 1))), 28.0f);
            // The rim takes at least a quarter of the glow colour, even when Glow is 0. Full
            // diffuse light gives a factor of 1.10, so the sum can pass 1 and is clamped before
            // blending.
            glm::vec3 shade = color * (0.32f + 0.78f * diffuse) + glowColor * rim * (0.25f + 0.35f * halo);
            shade = glm::mix(shade, glm::vec3(1.0f), std::clamp(highlight * 0.85f, 0.0f, 1.0f));
            // A darker outline keeps light balls readable on light cells.
            shade *= 1.0f - 0.45f * Smooth(0.9f, 1.0f, d);
            c.Blend(x, y, glm::clamp(shade, 0.0f, 1.0f), cover);
        }
}

/// A round badge shaded from top to bottom with a lighter rim.
void DrawBadge(Canvas& c, glm::vec3 top, glm::vec3 bottom) {
    const float n = static_cast<float>(c.size);
    const glm::vec2 centre(n * 0.5f, n * 0.5f);
    const float radius = n * 0.46f;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float d = glm::length(p - centre) / radius;
            const float cover = 1.0f - Smooth(0.98f, 1.0f, d);
            if (cover <= 0.0f) continue;
            // Runs from 0 at the badge's own top to 1 at its bottom, not over the whole canvas.
            const float t = std::clamp((p.y - (centre.y - radius)) / (2.0f * radius), 0.0f, 1.0f);
            glm::vec3 shade = glm::mix(top, bottom, t);
            // Two opposed steps multiplied make a thin ring: it rises from 0.86, peaks at 35%
            // white at 0.93 and is gone by 0.99.
            shade = glm::mix(shade, glm::vec3(1.0f),
                             0.35f * Smooth(0.86f, 0.93f, d) * (1.0f - Smooth(0.93f, 0.99f, d)));
            shade *= 1.0f - 0.25f * Smooth(0.95f, 1.0f, d);
            c.Blend(x, y, shade, cover);
        }
}

/// The glyph's colour bitmap scaled into the badge's middle (bilinear).
bool DrawGlyph(Canvas& c, Engine::Text::FontRegistry& fonts, const std::string& text) {
    // The emoji face comes first, then the default one; with neither there is nothing to draw.
    const Engine::Text::Font* font = fonts.Get(fonts.Emoji());
    if (!font) font = fonts.Get(fonts.Default());
    if (!font) return false;
    const std::u32string cps = Engine::Text::DecodeUtf8(text);
    if (cps.empty()) return false;
    // A variation selector in second place is passed on to the glyph lookup. Only the first code
    // point is drawn, so a longer sequence shows just its first symbol.
    const char32_t selector = cps.size() > 1 && cps[1] >= 0xFE00 && cps[1] <= 0xFE0F ? cps[1] : 0;
    const uint32_t glyph = font->GlyphFor(cps[0], selector);
    Engine::Text::GlyphBitmap bitmap;
    if (!glyph || !font->Rasterize(glyph, 128, bitmap) || bitmap.Width == 0) return false;
    const float target = static_cast<float>(c.size) * 0.58f;
    // Fits the longer side and keeps the proportions: a 128x64 bitmap on a 160 canvas is scaled by
    // 0.725 to 92.8x46.4.
    const float scale = target / static_cast<float>(std::max(bitmap.Width, bitmap.Height));
    const float w = static_cast<float>(bitmap.Width) * scale, h = static_cast<float>(bitmap.Height) * scale;
    const float left = (static_cast<float>(c.size) - w) * 0.5f,
                topEdge = (static_cast<float>(c.size) - h) * 0.5f;
    // Bilinear lookup in bitmap pixels. Clamping the position and the second neighbour makes
    // border pixels repeat instead of reading outside the bitmap.
    auto sample = [&](float sx, float sy) {
        sx = std::clamp(sx, 0.0f, static_cast<float>(bitmap.Width - 1));
        sy = std::clamp(sy, 0.0f, static_cast<float>(bitmap.Height - 1));
        const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
        const int x1 = std::min(x0 + 1, bitmap.Width - 1), y1 = std::min(y0 + 1, bitmap.Height - 1);
        const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
        // Premultiplies before the mix, so the colour hidden in transparent pixels cannot bleed
        // into the glyph's edge.
        auto at = [&](int x, int y) {
            const uint8_t* p = &bitmap.Rgba[static_cast<size_t>((y * bitmap.Width + x) * 4)];
            const float a = p[3] / 255.0f;
            return glm::vec4(p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a);
        };
        return glm::mix(glm::mix(at(x0, y0), at(x1, y0), fx), glm::mix(at(x0, y1), at(x1, y1), fx), fy);
    };
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            // Maps the canvas pixel's centre back into the bitmap. The final -0.5 is there because
            // sample treats whole numbers as pixel centres.
            const float sx = (static_cast<float>(x) + 0.5f - left) / scale - 0.5f;
            const float sy = (static_cast<float>(y) + 0.5f - topEdge) / scale - 0.5f;
            if (sx < -1.0f || sy < -1.0f || sx > static_cast<float>(bitmap.Width) ||
                sy > static_cast<float>(bitmap.Height))
                continue;
            const glm::vec4 s = sample(sx, sy);
            if (s.a <= 0.0f) continue;
            // Blend expects a straight colour and multiplies by alpha itself, so the sample is
            // divided by its alpha first.
            c.Blend(x, y, glm::vec3(s) / s.a, s.a);
        }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli("Draws the ball, talent, rank and avatar icons as PNG sprites");
    std::string assets = ORVANE_DEFAULT_ASSETS_DIR;
    cli.add_option("--assets", assets, "the assets folder");
    CLI11_PARSE(cli, argc, argv);
    const fs::path root(assets);
    int written = 0, failed = 0;

    const auto recipes = Engine::LoadJsonFile((root / "Sprites/Icons.json").string());
    // Without the recipe file the balls are still drawn, at 160 pixels; the missing file is
    // counted as a failure further down.
    const int size = recipes ? recipes->value("size", 160) : 160;

    if (const auto balls = Engine::LoadJsonFile((root / "Parameters/BallsParameters.json").string())) {
        for (const Engine::Json& info : balls->value("balls", Engine::Json::array())) {
            const std::string icon = info.value("Icon", "");
            // An entry without an Icon path is skipped and counts neither as written nor as
            // failed.
            if (icon.empty()) continue;
            Canvas c(size);
            const glm::vec3 color = ColorOf(info, "Color", glm::vec3(1.0f));
            // Without its own GlowColor a ball glows in its Color, and that is white when missing.
            DrawBall(c, color, ColorOf(info, "GlowColor", color), info.value("Glow", 0.0f));
            const bool ok = c.Save(root / (icon + ".png"));
            (ok ? written : failed) += 1;
            if (!ok) std::cerr << "icon_maker: cannot write " << icon << ".png\n";
        }
    } else {
        std::cerr << "icon_maker: " << (root / "Parameters/BallsParameters.json") << " cannot be read\n";
        ++failed;
    }

    if (recipes) {
        Engine::Text::FontRegistry fonts;
        // The three groups are joined into one list because they are drawn the same way; a group
        // missing from the file adds nothing.
        Engine::Json badges = Engine::Json::array();
        for (const char* group : {"talents", "ranks", "avatars"})
            for (const Engine::Json& recipe : recipes->value(group, Engine::Json::array()))
                badges.push_back(recipe);
        for (const Engine::Json& recipe : badges) {
            const std::string sprite = recipe.value("sprite", "");
            if (sprite.empty()) continue;
            Canvas c(size);
            DrawBadge(c, ColorOf(recipe, "top", glm::vec3(0.4f)), ColorOf(recipe, "bottom", glm::vec3(0.2f)));
            // The badge is saved only once its glyph is on it, so a failure here leaves any
            // earlier picture on disk as it was.
            if (!DrawGlyph(c, fonts, recipe.value("glyph", ""))) {
                std::cerr << "icon_maker: " << sprite << ": the glyph cannot be drawn\n";
                ++failed;
                continue;
            }
            const bool ok = c.Save(root / (sprite + ".png"));
            (ok ? written : failed) += 1;
        }
    } else {
        std::cerr << "icon_maker: " << (root / "Sprites/Icons.json") << " cannot be read\n";
        ++failed;
    }
    std::cout << "icon_maker: " << written << " icons written";
    if (failed) std::cout << ", " << failed << " failed";
    std::cout << "\n";
    // One failure is enough for exit code 1, though the icons already written stay.
    return failed ? 1 : 0;
}
