// The picture maker: draws the pictures of the picture-level packs from the colour emoji font the game
// already uses, as square pixel art with a transparent background, and writes the packs' list.
//
//     tool_picture_maker                     every picture -> assets/Pictures/Content/<name>.png
//     tool_picture_maker --size 32 --check   draws nothing; fails if a picture is missing or differs
//     tool_picture_maker --grid 16           also writes the block every picture level is made of,
//                                            assets/Levels/Content/PictureLevel.json (grid x grid cubes)
//
// Each emoji is rasterised so its longer side fills the square, centred, and its alpha is cut to fully
// opaque or fully clear at one half, which keeps hard pixel edges for the cube grid. The pictures are
// listed in kPacks below (file name, code points); assets/Parameters/ContentParameters.json names them
// as "Pictures/Content/<name>". Source and licence of the font are recorded beside the pictures.
#include "engine/text/FontRegistry.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    const char* name;
    std::u32string codepoints;
};

const std::vector<Picture> kPictures = {
    // Animals
    {"Cat", U"\U0001F431"},
    {"Dog", U"\U0001F436"},
    {"Frog", U"\U0001F438"},
    {"Panda", U"\U0001F43C"},
    {"Pig", U"\U0001F437"},
    {"Monkey", U"\U0001F435"},
    {"Fox", U"\U0001F98A"},
    {"Penguin", U"\U0001F427"},
    // Fruit
    {"Apple", U"\U0001F34E"},
    {"Banana", U"\U0001F34C"},
    {"Grapes", U"\U0001F347"},
    {"Watermelon", U"\U0001F349"},
    {"Strawberry", U"\U0001F353"},
    {"Cherries", U"\U0001F352"},
    {"Pineapple", U"\U0001F34D"},
    {"Avocado", U"\U0001F951"},
    // Sky
    {"Rocket", U"\U0001F680"},
    {"Moon", U"\U0001F319"},
    {"Star", U"\U00002B50"},
    {"Sun", U"\U00002600\U0000FE0F"},
    {"Planet", U"\U0001FA90"},
    {"Rainbow", U"\U0001F308"},
    {"Cloud", U"\U00002601\U0000FE0F"},
    {"Lightning", U"\U000026A1"},
};

// The glyph as straight-alpha RGBA, `size` x `size`, rows top first; empty when the font cannot draw it.
std::vector<uint8_t> Draw(const Engine::Text::Font& font, const Picture& picture, int size) {
    const char32_t cp = picture.codepoints[0];
    const char32_t vs = picture.codepoints.size() > 1 ? picture.codepoints[1] : 0;
    const uint32_t glyph = font.GlyphFor(cp, vs);
    if (glyph == 0) return {};
    // The largest size whose bitmap fits the square.
    Engine::Text::GlyphBitmap bitmap;
    for (int px = size * 2; px >= 4; --px) {
        if (!font.Rasterize(glyph, px, bitmap)) return {};
        if (bitmap.Width <= size && bitmap.Height <= size) break;
    }
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4, 0);
    const int ox = (size - bitmap.Width) / 2;
    const int oy = (size - bitmap.Height) / 2;
    for (int y = 0; y < bitmap.Height; ++y) {
        for (int x = 0; x < bitmap.Width; ++x) {
            const uint8_t* s = &bitmap.Rgba[(static_cast<size_t>(y) * bitmap.Width + x) * 4];
            uint8_t* d = &out[(static_cast<size_t>(y + oy) * size + (x + ox)) * 4];
            if (s[3] < 128) continue;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 255;
        }
    }
    return out;
}

bool SameAsFile(const fs::path& file, const std::vector<uint8_t>& rgba, int size) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return false;
    const bool same = w == size && h == size && std::equal(rgba.begin(), rgba.end(), data);
    stbi_image_free(data);
    return same;
}

// The block: grid x grid picture cubes, rows from the far end down, each row from the left, spaced
// and scaled to fit the field's width; the near row stands kNearRow units nearer than the campaign's
// near row, so the whole picture shows below the level's header.
constexpr float kNearRow = 2.0f;

std::string LevelTemplate(int grid) {
    const float spacing = 11.2f / static_cast<float>(grid);
    std::string text = "{\n  \"name\": \"PictureLevel\",\n  \"components\": [{\"type\": \"ContentLevel\"}],\n"
                       "  \"children\": [\n";
    for (int r = 0; r < grid; ++r) {
        for (int c = 0; c < grid; ++c) {
            const float x = (static_cast<float>(c) - static_cast<float>(grid - 1) * 0.5f) * spacing;
            const float z = static_cast<float>(grid - 1 - r) * spacing - kNearRow;
            text += fmt::format(
                "    {{\"template\": \"Templates/ContentCube\", \"name\": \"Cube_{}_{}\", "
                "\"position\": [{:.3f}, {:.3f}, {:.3f}], \"scale\": [{:.3f}, {:.3f}, {:.3f}]}}{}\n",
                r, c, x, spacing * 0.5f, z, spacing, spacing, spacing,
                r == grid - 1 && c == grid - 1 ? "" : ",");
        }
    }
    text += "  ]\n}\n";
    return text;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draw the pictures of the picture-level packs"};
    std::string out = std::string(ORVANE_DEFAULT_ASSETS_DIR) + "/Pictures/Content";
    int size = 32;
    bool check = false;
    int grid = 0;
    app.add_option("--out", out, "folder of the pictures");
    app.add_option("--size", size, "side of a picture in pixels")->check(CLI::Range(8, 128));
    app.add_flag("--check", check, "draw nothing; fail if a picture differs");
    app.add_option("--grid", grid, "also write the picture level block of grid x grid cubes")
        ->check(CLI::Range(2, 64));
    CLI11_PARSE(app, argc, argv);
    if (grid > 0 && !check) {
        const fs::path level = fs::path(ORVANE_DEFAULT_ASSETS_DIR) / "Levels/Content/PictureLevel.json";
        fs::create_directories(level.parent_path());
        std::FILE* f = std::fopen(level.string().c_str(), "wb");
        const std::string text = LevelTemplate(grid);
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
            fmt::print(stderr, "{}: cannot write\n", level.string());
            if (f) std::fclose(f);
            return 1;
        }
        std::fclose(f);
        fmt::print("{}\n", level.string());
    }

    Engine::Text::FontRegistry fonts;
    const Engine::Text::Font* font = fonts.Get(fonts.Emoji());
    if (!font) {
        fmt::print(stderr, "no colour emoji font on this system (fonts-noto-color-emoji)\n");
        return 1;
    }
    fs::create_directories(out);
    int failures = 0;
    for (const Picture& picture : kPictures) {
        const std::vector<uint8_t> rgba = Draw(*font, picture, size);
        const fs::path file = fs::path(out) / (std::string(picture.name) + ".png");
        if (rgba.empty()) {
            fmt::print(stderr, "{}: the font has no glyph for it\n", picture.name);
            ++failures;
            continue;
        }
        if (check) {
            if (!SameAsFile(file, rgba, size)) {
                fmt::print(stderr, "{}: missing or differs from its drawing\n", file.string());
                ++failures;
            }
            continue;
        }
        if (!stbi_write_png(file.string().c_str(), size, size, 4, rgba.data(), size * 4)) {
            fmt::print(stderr, "{}: cannot write\n", file.string());
            ++failures;
            continue;
        }
        fmt::print("{}\n", file.string());
    }
    return failures == 0 ? 0 : 1;
}
