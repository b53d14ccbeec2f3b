// The level builder: turns the campaign's text drawings (assets/Levels/src/LevelNN_name.txt) into
// level files, so a designer draws a level in a text editor.
//
//     tool_level_builder                         every drawing -> assets/Levels/LevelNN.json,
//                                                assets/Levels/Prefabs/LevelNN.json and the campaign
//                                                list assets/Parameters/LevelsParameters.json
//     tool_level_builder --preview out/ a.txt    only these drawings, plus a top-down PNG of each
//     tool_level_builder --check                 builds nothing; fails if a file differs from its drawing
//
// The characters of a drawing are the cube kinds of assets/Parameters/LevelEditorParameters.json.
// Problems are printed with file, line and column, and nothing is written for a drawing that has one.
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "game/gameplay/LevelLayout.h"
#include "game/gameplay/LevelsParameters.h"

#include <CLI/CLI.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Orvane::Levels;

namespace {

// Binary mode keeps line endings as they are, so --check compares files byte for byte. A file that
// cannot be opened reads as an empty string, which is why callers test that it exists first.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates missing parent folders and replaces the old contents whole. Binary mode writes the same
// bytes that ReadFile later compares.
bool WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// "Level07_heart.txt" -> "Level07".
std::string LevelName(const fs::path& source) {
    // Without an underscore, find returns npos and the whole stem is kept, so "Level07.txt" also
    // gives "Level07". The result names the level's output files, so the part before the
    // underscore has to differ between drawings.
    const std::string stem = source.stem().string();
    return stem.substr(0, stem.find('_'));
}

// A top-down picture: one square per cell (the far end at the top), the kind's colour darkened for
// weak cubes and brightened for strong ones, a white dot on perk cubes, the field's width framed.
bool WritePreview(const LevelLayout& layout, const LevelEditorParameters& kinds, const fs::path& file) {
    // Every side gets a margin of one cell: a field 10 columns wide is 12 * 24 = 288 pixels
    // across. At least one row is assumed, so the picture keeps some height without cubes.
    constexpr int cell = 24;
    const int columns = kinds.MaxColumns();
    const int rows = std::max(layout.rows, 1);
    const int width = columns * cell + 2 * cell;
    const int height = rows * cell + 2 * cell;
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3), 0);
    // Clips the rectangle to the picture, so a caller may pass one that sticks out without writing
    // past the pixel buffer.
    auto fill = [&](int x0, int y0, int w, int h, int r, int g, int b) {
        for (int y = std::max(y0, 0); y < std::min(y0 + h, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x0 + w, width); ++x) {
                unsigned char* p = &pixels[static_cast<size_t>((y * width + x) * 3)];
                p[0] = static_cast<unsigned char>(r), p[1] = static_cast<unsigned char>(g),
                p[2] = static_cast<unsigned char>(b);
            }
    };
    fill(0, 0, width, height, 18, 16, 38);
    // The side bars lie in the margins, touching the outermost columns: the left one covers x 21
    // to 23 and the first column starts at 24.
    fill(cell - 3, 0, 3, height, 120, 120, 160);
    fill(width - cell, 0, 3, height, 120, 120, 160);
    fill(cell, height - cell + 4, columns * cell, 3, 255, 70, 70); // the danger line side
    // Starting at 1 keeps the division below from ever being by zero.
    int strongest = 1;
    for (const LayoutCube& c : layout.cubes)
        strongest = std::max(strongest, c.health);
    // Centres a level narrower than the field. With 10 field columns and 7 in the level the offset
    // is 1, and the odd spare column falls on the right.
    const int offset = (columns - layout.columns) / 2;
    for (const LayoutCube& c : layout.cubes) {
        // Shade relative to this level's strongest cube, which keeps its full colour (t = 1). With
        // a strongest of 4, a cube of health 1 gets 0.55 + 0.45 / 4, about 0.66. Shades therefore
        // cannot be compared between two levels' pictures.
        const float t = 0.55f + 0.45f * static_cast<float>(c.health) / static_cast<float>(strongest);
        const int x = cell + (c.column + offset) * cell;
        const int y = cell + c.row * cell;
        // One pixel is left free on each side, so neighbouring cubes stay apart by a thin
        // background line.
        fill(x + 1, y + 1, cell - 2, cell - 2, static_cast<int>(c.color.r * 255 * t),
             static_cast<int>(c.color.g * 255 * t), static_cast<int>(c.color.b * 255 * t));
        if (c.initialPerk) fill(x + cell / 2 - 3, y + cell / 2 - 3, 6, 6, 255, 255, 255);
    }
    fs::create_directories(file.parent_path());
    return stbi_write_png(file.string().c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Build level files from text drawings"};
    std::string assetsDir = ORVANE_DEFAULT_ASSETS_DIR;
    std::string previewDir;
    bool check = false;
    std::vector<std::string> files;
    cli.add_option("--assets", assetsDir, "the assets folder");
    cli.add_option("--preview", previewDir, "also write a PNG picture of each level into this folder");
    cli.add_flag("--check", check, "write nothing; fail when a level file differs from its drawing");
    cli.add_option("drawings", files, "drawings to build (default: every assets/Levels/src/*.txt)");
    CLI11_PARSE(cli, argc, argv);

    const fs::path assets(assetsDir);
    // The root has to be set before the load, whose path is relative to the assets folder.
    Engine::Resources::SetRoot(assets);
    auto kinds = Engine::Resources::Load<LevelEditorParameters>("Parameters/LevelEditorParameters");
    if (!kinds) {
        std::cerr << (assets / "Parameters/LevelEditorParameters.json").string() << ": cannot be read\n";
        return 2;
    }

    // Remembered because the campaign list may only be rewritten from the full set of drawings,
    // not from a few named ones.
    const bool all = files.empty();
    std::vector<fs::path> sources;
    if (all) {
        for (const auto& entry : fs::directory_iterator(assets / "Levels/src"))
            if (entry.path().extension() == ".txt") sources.push_back(entry.path());
        // A directory is iterated in no specified order, and this order becomes the campaign's.
        // Paths sort as text, so numbers need leading zeros: "Level10" would come before "Level2".
        std::sort(sources.begin(), sources.end());
    } else {
        for (const std::string& f : files)
            sources.emplace_back(f);
    }

    int failures = 0;
    int differences = 0;
    std::vector<std::string> list;
    // Each generated JSON file passes through here, so building and checking work on the same
    // texts. Building counts a failed write as a failure; checking counts a missing or different
    // file as a difference and leaves the disk alone.
    auto emit = [&](const fs::path& file, const std::string& text) {
        if (!check) {
            if (!WriteFile(file, text)) {
                std::cerr << file.string() << ": cannot be written\n";
                ++failures;
            }
            return;
        }
        if (!fs::exists(file) || ReadFile(file) != text) {
            std::cerr << file.string() << ": differs from its drawing; run tool_level_builder\n";
            ++differences;
        }
    };
    for (const fs::path& source : sources) {
        if (!fs::exists(source)) {
            std::cerr << source.string() << ": no such file\n";
            ++failures;
            continue;
        }
        // Errors are printed whether or not a layout came back, but only a missing layout makes
        // the drawing fail. The loop then goes on, so one run reports the problems of all
        // drawings.
        const LayoutResult result = LevelLayouts::Parse(ReadFile(source), source.string(), *kinds);
        for (const std::string& e : result.errors)
            std::cerr << e << "\n";
        if (!result.layout) {
            ++failures;
            continue;
        }
        const std::string name = LevelName(source);
        // Kept without ".json" because the level's config refers to the prefab by this path; the
        // extension is added only for the file on disk.
        const std::string prefab = "Levels/Prefabs/" + name;
        emit(assets / (prefab + ".json"), LevelLayouts::TemplateJson(*result.layout, name));
        emit(assets / "Levels" / (name + ".json"), LevelLayouts::ConfigJson(*result.layout, prefab));
        // Filled when checking too, so the campaign list can be compared as well.
        list.push_back("Levels/" + name);
        if (!previewDir.empty() &&
            !WritePreview(*result.layout, *kinds, fs::path(previewDir) / (name + ".png"))) {
            std::cerr << name << ": the preview cannot be written\n";
            ++failures;
        }
        std::cout << name << ": " << result.layout->cubes.size() << " cubes, " << result.layout->columns
                  << " x " << result.layout->rows << ", base " << result.layout->baseHealth
                  << " hit points\n";
    }
    // After a failure the list could lack a level, and writing it would drop that level from the
    // campaign. Differences do not block this step, so --check still compares the list.
    if (all && failures == 0) emit(assets / "Parameters/LevelsParameters.json", LevelLayouts::ListJson(list));
    if (failures) std::cerr << failures << " drawing(s) failed\n";
    if (differences) std::cerr << differences << " file(s) out of date\n";
    // 1 covers both failed drawings and outdated files; 2 is returned earlier when the cube kinds
    // cannot be loaded.
    return failures || differences ? 1 : 0;
}
