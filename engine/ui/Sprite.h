#pragma once
// Sprites: pictures for images, loaded from PNG files by resource path
// ("Sprites/UI/coin" is assets/Sprites/UI/coin.png) through stb_image, or
// made from pixels in code. Sprites up to 256 px on a side are packed into
// shared 1024 x 1024 atlas pages (2 px apart, edges repeated into the gap) so
// the renderer draws many of them in one batch; bigger ones get a page of
// their own. Pixels are straight-alpha RGBA8, rows top first; the colour of
// fully transparent pixels is bled from their neighbours so filtering never
// shows dark fringes. Import settings (nine-slice border in px: left, bottom,
// right, top; pixels per UI unit) come from assets/Sprites/SpriteSettings.json,
// keyed by resource path. A missing or unreadable file is nullptr plus one log
// line naming the file. CPU side only: the renderer uploads pages.
#include "engine/core/Color.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Rect.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {

/// A texture's pixels on the CPU; the renderer uploads it when Version() changes.
class TexturePage {
public:
    TexturePage(int width, int height);
    int Width() const { return width; }
    int Height() const { return height; }
    /// RGBA8, straight alpha, rows top first.
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    std::vector<uint8_t>& MutablePixels() { return pixels; }
    uint64_t Id() const { return id; }
    /// Bumped by every change (MarkChanged).
    uint64_t Version() const { return version; }
    void MarkChanged() { ++version; }

private:
    int width, height;
    std::vector<uint8_t> pixels;
    uint64_t id;
    uint64_t version = 1;
};

struct SpriteImport {
    glm::vec4 border{0.0f};  ///< nine-slice border in px: left, bottom, right, top
    float pixelsPerUnit = 1; ///< px per UI unit (native size = px / pixelsPerUnit)
    static void Describe(Fields<SpriteImport>& f) {
        f.Field("border", &SpriteImport::border).Field("pixelsPerUnit", &SpriteImport::pixelsPerUnit);
    }
};

/// assets/Sprites/SpriteSettings.json: { "sprites": { "Sprites/UI/frame": { "border": [24, 24, 24, 24] } } }
struct SpriteSettings {
    std::map<std::string, SpriteImport> sprites;
    static void Describe(Fields<SpriteSettings>& f) { f.Field("sprites", &SpriteSettings::sprites); }
};

class Sprite {
public:
    /// A sprite from RGBA8 pixels (straight alpha, rows top first), on a page of its own.
    static std::shared_ptr<Sprite> FromPixels(int width, int height, const uint8_t* rgba,
                                              std::string name = {}, const SpriteImport& import = {});
    /// Decodes a PNG file; nullptr (and a log line) when it cannot be read.
    static std::shared_ptr<Sprite> LoadPng(const std::string& file, const std::string& name,
                                           const SpriteImport& import);

    const std::string& Name() const { return name; }
    /// Size in px.
    int Width() const { return rect.W; }
    int Height() const { return rect.H; }
    /// Nine-slice border in px: left, bottom, right, top.
    glm::vec4 Border() const { return border; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    /// The colour of pixel (x, y) with y = 0 the bottom row; clear outside the sprite.
    Color GetPixel(int x, int y) const;

    const std::shared_ptr<TexturePage>& Page() const { return page; }
    /// Normalised texture coordinates: (u0, v0) the top-left, (u1, v1) the bottom-right (v grows downwards).
    glm::vec4 UV() const { return uv; }

    struct PageRect {
        int X = 0, Y = 0, W = 0, H = 0;
    };

private:
    std::string name;
    std::shared_ptr<TexturePage> page;
    PageRect rect;
    glm::vec4 uv{0, 0, 1, 1};
    glm::vec4 border{0.0f};
    float pixelsPerUnit = 1;
    friend class SpriteAtlas;
};

/// The shared atlas pages. Packing the same resource path again reuses its place.
class SpriteAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPacked = 256;
    static constexpr int kPadding = 2;

    /// Puts the pixels on an atlas page (or a page of their own when large) and fills the sprite's placement.
    static void Place(Sprite& sprite, const std::string& key, int width, int height, const uint8_t* rgba);
    static int PageCount();
};

/// Spreads the colour of opaque pixels into fully transparent neighbours (a few px deep).
void BleedTransparentColor(std::vector<uint8_t>& rgba, int width, int height, int passes = 3);

} // namespace Engine::UI

namespace Engine {
template <> struct ResourceLoader<UI::Sprite> {
    static std::shared_ptr<UI::Sprite> Load(const std::filesystem::path& fileWithoutExtension,
                                            const std::string& path);
};
} // namespace Engine
