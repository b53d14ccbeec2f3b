/*
 * Turns RGBA pictures into sprites and packs the small ones onto shared atlas pages. A load by
 * resource path finds the PNG and its import settings, then LoadPng either reuses pixels still on
 * a page or decodes, bleeds and hands them to SpriteAtlas::Place, which picks a spot and fills in
 * the sprite's page, rectangle and UV. Sprites made in code take the same route with an empty key,
 * which gives them their own page. The pages and the key lookup live in one static AtlasState that
 * has no lock, so callers must not run at the same time.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace Engine::UI {
namespace {

// Ids start at 1 and are not reused, so a new page allocated at a freed page's address still has a
// different id.
uint64_t NextPageId() {
    static uint64_t next = 0;
    return ++next;
}

// A horizontal strip of a page, filled left to right. The height is set by the picture that opened
// it, and x is the next free column.
struct Shelf {
    int y = 0, height = 0, x = 0;
};

// nextY is the first row below the last shelf. Shelves only grow, so space given out is not taken
// back.
struct AtlasPage {
    std::shared_ptr<TexturePage> page;
    std::vector<Shelf> shelves;
    int nextY = 0;
};

/// Which file, as it was on disk, a packed picture came from.
struct FileStamp {
    std::filesystem::file_time_type modified{};
    std::uintmax_t bytes = 0;
    bool known = false;
    bool operator==(const FileStamp&) const = default;
};

// Any file system error gives a stamp with known = false. Two such stamps compare equal, so known
// must be checked before a match means anything.
FileStamp StampOf(const std::string& file) {
    FileStamp stamp;
    std::error_code ec;
    stamp.modified = std::filesystem::last_write_time(file, ec);
    if (ec) return {};
    stamp.bytes = std::filesystem::file_size(file, ec);
    if (ec) return {};
    stamp.known = true;
    return stamp;
}

// x, y, w and h describe the picture alone; the padding lies outside them.
struct Placement {
    std::shared_ptr<TexturePage> page;
    int x = 0, y = 0, w = 0, h = 0;
    FileStamp source; // set by LoadPng; any other packing under the key clears it
};

struct AtlasState {
    std::vector<AtlasPage> pages;
    std::unordered_map<std::string, Placement> byKey;
};

AtlasState& Atlas() {
    static AtlasState s;
    return s;
}

// First fit: the first shelf tall and wide enough wins, otherwise a new shelf opens below. Here w
// and h include the padding, and x and y are written only on success. A 256 px picture needs 260,
// so three fit on a shelf (780 of 1024) and three such shelves on a page.
bool PlaceOnPage(AtlasPage& p, int w, int h, int& x, int& y) {
    const int size = SpriteAtlas::kPageSize;
    for (Shelf& s : p.shelves) {
        if (h <= s.height && s.x + w <= size) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (p.nextY + h > size || w > size) return false;
    p.shelves.push_back({p.nextY, h, w});
    x = 0;
    y = p.nextY;
    p.nextY += h;
    return true;
}

/// Copies the pixels into the page at (x, y) and repeats the edges into the padding around them.
void Blit(TexturePage& page, int x, int y, int w, int h, const uint8_t* rgba, int pad) {
    auto& dst = page.MutablePixels();
    const int pw = page.Width(), ph = page.Height();
    for (int row = -pad; row < h + pad; ++row) {
        // Clamping the source row, and the column below, is what repeats the edges: with w = 10
        // and pad = 2, columns -2 and -1 read column 0, and columns 10 and 11 read column 9.
        int sy = std::clamp(row, 0, h - 1);
        int dy = y + row;
        if (dy < 0 || dy >= ph) continue;
        for (int col = -pad; col < w + pad; ++col) {
            int sx = std::clamp(col, 0, w - 1);
            int dx = x + col;
            if (dx < 0 || dx >= pw) continue;
            std::memcpy(&dst[(static_cast<size_t>(dy) * pw + dx) * 4],
                        &rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4);
        }
    }
    // Writing through MutablePixels does not change the version, so without this call the renderer
    // would keep its old upload.
    page.MarkChanged();
}

} // namespace

TexturePage::TexturePage(int w, int h)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0), id(NextPageId()) {
    // Empty texels are white with no coverage, so filtering at edges never darkens.
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
}

// Each pass colours the transparent pixels that touch a known one with the average of their known
// neighbours, so colour travels one pixel per pass. Alpha stays 0. Neighbours with red 200 and 100
// give 150.
void BleedTransparentColor(std::vector<uint8_t>& rgba, int w, int h, int passes) {
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < known.size(); ++i)
        known[i] = rgba[i * 4 + 3] > 0;
    std::vector<size_t> fill;
    for (int pass = 0; pass < passes; ++pass) {
        fill.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * w + x;
                if (known[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        size_t j = static_cast<size_t>(ny) * w + nx;
                        if (!known[j]) continue;
                        r += rgba[j * 4];
                        g += rgba[j * 4 + 1];
                        b += rgba[j * 4 + 2];
                        ++n;
                    }
                if (n == 0) continue;
                rgba[i * 4] = static_cast<uint8_t>(r / n);
                rgba[i * 4 + 1] = static_cast<uint8_t>(g / n);
                rgba[i * 4 + 2] = static_cast<uint8_t>(b / n);
                fill.push_back(i);
            }
        // Nothing was reached, so further passes would find nothing either; this covers fully
        // opaque and fully transparent pictures. New pixels become known only after the scan,
        // otherwise colour would run further in scan direction within one pass.
        if (fill.empty()) break;
        for (size_t i : fill)
            known[i] = 1;
    }
}

void SpriteAtlas::Place(Sprite& sprite, const std::string& key, int w, int h, const uint8_t* rgba) {
    AtlasState& a = Atlas();
    sprite.rect = {0, 0, w, h};
    // Converts page pixels to UV. A 100 px wide picture at x = 2 on a 1024 px page spans u from
    // 2/1024 to 102/1024.
    auto finish = [&](const Placement& p) {
        sprite.page = p.page;
        sprite.rect = {p.x, p.y, w, h};
        float pw = static_cast<float>(p.page->Width()), ph = static_cast<float>(p.page->Height());
        sprite.uv = {p.x / pw, p.y / ph, (p.x + w) / pw, (p.y + h) / ph};
    };
    bool packable = w <= kMaxPacked && h <= kMaxPacked && !key.empty();
    if (packable) {
        // Same key and size: the pixels are overwritten in place, so sprites already using this
        // spot show the new picture too. The stamp is cleared because the pixels no longer surely
        // match the file it described.
        if (auto it = a.byKey.find(key); it != a.byKey.end() && it->second.w == w && it->second.h == h) {
            Blit(*it->second.page, it->second.x, it->second.y, w, h, rgba, kPadding);
            it->second.source = {};
            finish(it->second);
            return;
        }
        int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
        int x = 0, y = 0;
        AtlasPage* target = nullptr;
        for (AtlasPage& p : a.pages)
            if (PlaceOnPage(p, pw, ph, x, y)) {
                target = &p;
                break;
            }
        // The largest packable picture needs 260 px with padding, so it always fits on an empty
        // page and the second PlaceOnPage result needs no check. The pointer is taken after
        // push_back, which may move the vector's elements.
        if (!target) {
            a.pages.push_back({std::make_shared<TexturePage>(kPageSize, kPageSize), {}, 0});
            target = &a.pages.back();
            PlaceOnPage(*target, pw, ph, x, y);
        }
        Placement placement{target->page, x + kPadding, y + kPadding, w, h};
        Blit(*placement.page, placement.x, placement.y, w, h, rgba, kPadding);
        // When a key returns with another size, this replaces its entry. The old area stays
        // occupied, and older sprites keep pointing at it.
        a.byKey[key] = placement;
        finish(placement);
        return;
    }
    // The page has exactly the picture's size, so rows line up for a single copy and no padding is
    // needed.
    auto page = std::make_shared<TexturePage>(w, h);
    std::memcpy(page->MutablePixels().data(), rgba, static_cast<size_t>(w) * h * 4);
    finish({page, 0, 0, w, h});
}

int SpriteAtlas::PageCount() {
    return static_cast<int>(Atlas().pages.size());
}

std::shared_ptr<Sprite> Sprite::FromPixels(int w, int h, const uint8_t* rgba, std::string name,
                                           const SpriteImport& import) {
    if (w <= 0 || h <= 0 || !rgba) {
        Log::Error("sprite {}: no pixels ({}x{})", name, w, h);
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->border = glm::max(import.border, glm::vec4(0.0f));
    s->pixelsPerUnit = import.pixelsPerUnit > 0 ? import.pixelsPerUnit : 1.0f;
    // Bleeding changes pixels, so it works on a copy and leaves the caller's buffer alone.
    std::vector<uint8_t> px(rgba, rgba + static_cast<size_t>(w) * h * 4);
    BleedTransparentColor(px, w, h);
    // Made in code: a page of its own, freed with the sprite.
    SpriteAtlas::Place(*s, {}, w, h, px.data());
    return s;
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& file, const std::string& name,
                                        const SpriteImport& import) {
    // A screen made again (the lobby after every level) asks again for pictures whose pixels are still
    // on their atlas page: when the file has not changed since, the page is used as it is, without
    // decoding and bleeding the picture once more.
    const FileStamp stamp = StampOf(file);
    // Points into the atlas map; nothing is inserted on the path that uses it.
    const Placement* packed = nullptr;
    if (auto it = Atlas().byKey.find(name);
        stamp.known && it != Atlas().byKey.end() && it->second.source == stamp)
        packed = &it->second;
    std::optional<Render::Image> picture;
    if (!packed) {
        // The engine's checked PNG reader; its log line names the file.
        picture = Render::Image::Load(file, Render::Image::Rows::TopDown);
        if (!picture) return nullptr;
        BleedTransparentColor(picture->Pixels, picture->Width, picture->Height);
    }
    // Exactly one of packed and picture is set here.
    const int w = packed ? packed->w : picture->Width, h = packed ? packed->h : picture->Height;
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->pixelsPerUnit = import.pixelsPerUnit > 0 ? import.pixelsPerUnit : 1.0f;
    glm::vec4 b = glm::max(import.border, glm::vec4(0.0f));
    // Borders of 24 left and 24 right fit a 48 px wide picture but not a 40 px one. Failing on one
    // axis drops the whole border.
    if (b.x + b.z > static_cast<float>(w) || b.y + b.w > static_cast<float>(h)) {
        Log::Warn("{}: nine-slice border [{}, {}, {}, {}] is larger than the {}x{} picture; ignored", file,
                  b.x, b.y, b.z, b.w, w, h);
        b = glm::vec4(0.0f);
    }
    s->border = b;
    // Fills the placement directly, since Place would copy pixels again and clear the stamp.
    if (packed) {
        s->page = packed->page;
        s->rect = {packed->x, packed->y, w, h};
        const float pw = static_cast<float>(packed->page->Width()),
                    ph = static_cast<float>(packed->page->Height());
        s->uv = {packed->x / pw, packed->y / ph, (packed->x + w) / pw, (packed->y + h) / ph};
        return s;
    }
    SpriteAtlas::Place(*s, name, w, h, picture->Pixels.data());
    // The page check keeps the stamp off an older, smaller placement when the picture has grown
    // too large to pack. Large pictures are not recorded, so they are decoded on each load. The
    // stamp was taken before decoding, so a file rewritten meanwhile mismatches next time.
    if (auto it = Atlas().byKey.find(name); it != Atlas().byKey.end() && it->second.page == s->page)
        it->second.source = stamp;
    return s;
}

// Flips y, as page rows run top first: with rect.Y = 2 and rect.H = 10, y = 0 reads row 11 and y =
// 9 reads row 2.
Color Sprite::GetPixel(int x, int y) const {
    if (!page || x < 0 || y < 0 || x >= rect.W || y >= rect.H) return Color::Clear();
    int row = rect.Y + (rect.H - 1 - y);
    const uint8_t* p = &page->Pixels()[(static_cast<size_t>(row) * page->Width() + rect.X + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

} // namespace Engine::UI

namespace Engine {

std::shared_ptr<UI::Sprite> ResourceLoader<UI::Sprite>::Load(const std::filesystem::path& file,
                                                             const std::string& path) {
    std::filesystem::path png = file;
    // Appends rather than replaces an extension, so a name like "a.b" becomes "a.b.png".
    png += ".png";
    std::error_code ec;
    if (!std::filesystem::exists(png, ec)) {
        Log::Warn("resource {} not found ({})", path, png.string());
        return nullptr;
    }
    UI::SpriteImport import;
    // Import settings are optional; read the file only when it is there, so its absence is no error.
    static const std::string kSettings = "Sprites/SpriteSettings";
    if (std::filesystem::exists(Resources::Root() / (kSettings + ".json"), ec)) {
        if (auto settings = Resources::Load<UI::SpriteSettings>(kSettings)) {
            if (auto it = settings->sprites.find(path); it != settings->sprites.end()) import = it->second;
        }
    }
    // The resource path doubles as the atlas key, which lets a later load find the same placement.
    return UI::Sprite::LoadPng(png.string(), path, import);
}

} // namespace Engine
