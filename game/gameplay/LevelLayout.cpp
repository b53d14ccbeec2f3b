/*
 * Turns the text form of a level into a checked layout, and a layout into the JSON texts the game
 * loads. Parse reads header lines, a separator and a character grid, gathers every problem it
 * meets and hands out a layout only if there was none. The three JSON writers build on one
 * another's paths: a config names its template, and the list names the levels. Nothing is kept
 * between calls.
 */
#include "game/gameplay/LevelLayout.h"

#include "engine/scene/Reflect.h"
#include "engine/text/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace Orvane::Levels {

namespace {

// Returns a view into the same characters, so it is valid only as long as the caller's text. The
// carriage return is included because lines are split at the newline alone, which leaves it on
// files with Windows line ends.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ParseInt(std::string_view s, int32_t& out) {
    s = Trim(s);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be a number: "12a" stops early and is refused, and a value beyond 32
    // bits sets the error code. Since "12a" has already written 12 to `out`, callers may use `out`
    // only after true.
    return ec == std::errc() && end == s.data() + s.size();
}

// base x factor rounded, kept within [1, 2e9] whatever the numbers (a negative, huge or NaN product
// never reaches the float-to-int conversion).
int32_t CubeHealth(int32_t base, float factor) {
    // Halves round away from zero: a base of 25 with factor 0.5 gives 12.5 and so 13.
    const float hp = std::round(static_cast<float>(base) * factor);
    // Written as a negation because NaN fails every comparison; `hp < 1.0f` would let it through.
    if (!(hp >= 1.0f)) return 1;
    if (hp >= 2.0e9f) return 2000000000;
    return static_cast<int32_t>(hp);
}

// A JSON string; bytes that are not UTF-8 (a file name) become U+FFFD rather than an exception.
std::string Quoted(const std::string& text) {
    return Engine::Json(text).dump(-1, ' ', false, Engine::Json::error_handler_t::replace);
}

// The shortest text of a float that reads back, as the engine writes numbers.
std::string Number(float v) {
    // Negative zero compares equal to zero, so it is written as "0" too and never as "-0".
    if (v == 0.0f) return "0";
    return Engine::ToJsonText(v);
}

} // namespace

LayoutResult LevelLayouts::Parse(std::string_view text, std::string_view file,
                                 const LevelEditorParameters& kinds) {
    LayoutResult result;
    LevelLayout layout;
    // Adds a message and lets parsing go on, so one run reports many mistakes. Lines and columns
    // count from 1; column 0 means the whole line.
    auto error = [&](int line, int column, const std::string& what) {
        if (column > 0)
            result.errors.push_back(fmt::format("{}:{}:{}: {}", file, line, column, what));
        else
            result.errors.push_back(fmt::format("{}:{}: {}", file, line, what));
    };

    std::vector<std::string_view> lines;
    // The bound includes text.size(), so an empty text yields one empty line and a final newline
    // yields an extra one. The list is therefore never empty.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }

    size_t i = 0;
    bool sawSeparator = false;
    bool sawTitle = false, sawHp = false;
    for (; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        const int number = static_cast<int>(i) + 1;
        // Lines starting with '#' are skipped only in the header; in the grid that character is
        // looked up as a cube kind like any other.
        if (line.empty() || line.front() == '#') continue;
        if (line == "---") {
            sawSeparator = true;
            // The break skips the loop's own increment, so `i` is moved by hand to the first grid
            // line. Without a separator it ends past the last line and the grid is empty.
            ++i;
            break;
        }
        // Splits at the first colon, so a title may contain more of them.
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            error(number, 0, fmt::format("expected \"key: value\" or \"---\", found \"{}\"", line));
            continue;
        }
        const std::string_view key = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (key == "title") {
            int invalid = 0;
            Engine::Text::DecodeUtf8(value, &invalid);
            if (invalid > 0) {
                error(number, 0, "the title is not valid UTF-8 text");
                sawTitle = true; // reported here, not again as missing
                continue;
            }
            layout.title = std::string(value);
            sawTitle = !value.empty();
        } else if (key == "hp") {
            if (!ParseInt(value, layout.baseHealth) || layout.baseHealth < 1)
                error(number, 0, fmt::format("hp must be a whole number of at least 1, found \"{}\"", value));
            else
                sawHp = true;
        } else if (key == "starter_perks") {
            // Ids are separated by white space. Several starter_perks lines add up, whereas a
            // repeated title or hp replaces the earlier value.
            std::istringstream words{std::string(value)};
            std::string word;
            while (words >> word) {
                int32_t id = 0;
                if (!ParseInt(word, id) || id < 1)
                    error(number, 0, fmt::format("\"{}\" is not a perk id", word));
                else
                    layout.starterPerks.push_back(id);
            }
        } else {
            error(number, 0, fmt::format("unknown key \"{}\" (title, hp, starter_perks)", key));
        }
    }
    if (!sawSeparator) error(static_cast<int>(lines.size()), 0, "no \"---\" line before the grid");
    if (!sawTitle) error(1, 0, "no title");
    if (!sawHp) error(1, 0, "no hp");

    // The grid: trailing empty lines do not count.
    const size_t first = i;
    size_t last = lines.size();
    while (last > first && Trim(lines[last - 1]).empty())
        --last;
    std::vector<std::string_view> grid(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                       lines.begin() + static_cast<std::ptrdiff_t>(last));
    // Only the right end is cut, because leading spaces are empty cells and decide the column of
    // what follows.
    for (std::string_view& row : grid)
        while (!row.empty() && (row.back() == '\r' || row.back() == ' '))
            row.remove_suffix(1);
    layout.rows = static_cast<int>(grid.size());
    // The widest row sets the width, and shorter rows simply have no cubes on the right. Centring
    // below uses this shared width, so columns line up across rows.
    for (std::string_view row : grid)
        layout.columns = std::max(layout.columns, static_cast<int>(row.size()));
    if (sawSeparator && layout.rows > kinds.MaxRows())
        error(static_cast<int>(first) + 1, 0,
              fmt::format("the grid has {} lines; the field takes {}", layout.rows, kinds.MaxRows()));
    if (layout.columns > kinds.MaxColumns())
        error(static_cast<int>(first) + 1, 0,
              fmt::format("the grid is {} characters wide; the field takes {}", layout.columns,
                          kinds.MaxColumns()));

    const float cell = kinds.CellSize();
    for (int r = 0; r < layout.rows; ++r) {
        const std::string_view row = grid[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            const char ch = row[static_cast<size_t>(c)];
            if (ch == '.' || ch == ' ') continue;
            const LevelEditorCube* kind = kinds.Find(ch);
            if (!kind) {
                error(static_cast<int>(first) + r + 1, c + 1, fmt::format("'{}' is no cube kind", ch));
                continue;
            }
            LayoutCube cube;
            cube.row = r;
            cube.column = c;
            // Columns are centred on zero: with 4 columns x runs over -1.5, -0.5, 0.5 and 1.5
            // cells, with 5 from -2 to 2.
            cube.x = (static_cast<float>(c) - static_cast<float>(layout.columns - 1) * 0.5f) * cell;
            cube.y = kinds.CubeHeight();
            // The last row lies at z = 0 and earlier rows lie farther out: 3 rows give 2, 1 and 0
            // cells.
            cube.z = static_cast<float>(layout.rows - 1 - r) * cell;
            cube.health = CubeHealth(layout.baseHealth, kind->healthFactor);
            cube.initialPerk = kind->initialPerk;
            cube.cube = kind->cube;
            cube.color = kind->color;
            layout.cubes.push_back(std::move(cube));
        }
    }
    // Reported only when nothing else is wrong, as a grid of unknown characters also ends without
    // cubes and has its own messages.
    if (sawSeparator && layout.cubes.empty() && result.errors.empty())
        error(static_cast<int>(first) + 1, 0, "the grid has no cube");
    if (result.errors.empty()) result.layout = std::move(layout);
    return result;
}

// Doubled braces in the format strings come out as single ones. Each cube becomes a child that
// refers to its kind's template and overrides only the health and, when set, the perk flag. Row
// and column make each name unique, since a cell holds at most one cube.
std::string LevelLayouts::TemplateJson(const LevelLayout& layout, std::string_view name) {
    std::string out =
        fmt::format("{{\n  \"name\": {},\n  \"components\": [{{\"type\": \"Level\"}}],\n  \"children\": [\n",
                    Quoted(std::string(name)));
    for (size_t i = 0; i < layout.cubes.size(); ++i) {
        const LayoutCube& c = layout.cubes[i];
        std::string fields = fmt::format("\"health\": {}", c.health);
        if (c.initialPerk) fields += ", \"initialPerk\": true";
        out += fmt::format("    {{\"template\": {}, \"name\": \"Cube_{}_{}\", \"position\": [{}, {}, {}], "
                           "\"overrides\": {{\".\": {{\"Cube\": {{{}}}}}}}}}{}\n",
                           Quoted(c.cube), c.row, c.column, Number(c.x), Number(c.y), Number(c.z), fields,
                           i + 1 < layout.cubes.size() ? "," : "");
    }
    out += "  ]\n}\n";
    return out;
}

std::string LevelLayouts::ConfigJson(const LevelLayout& layout, std::string_view prefabPath) {
    std::string perks;
    // The separator goes before every id but the first: ids 3 and 7 give [3, 7], and no ids give
    // [].
    for (size_t i = 0; i < layout.starterPerks.size(); ++i)
        perks += fmt::format("{}{}", i ? ", " : "", layout.starterPerks[i]);
    return fmt::format("{{\n  \"title\": {},\n  \"prefab\": {},\n  \"starterPerks\": [{}]\n}}\n",
                       Quoted(layout.title), Quoted(std::string(prefabPath)), perks);
}

std::string LevelLayouts::ListJson(const std::vector<std::string>& levelPaths) {
    std::string out = "{\n  \"levels\": [\n";
    // Order is kept as given, and the last entry has no comma because JSON forbids a trailing one.
    // An empty list still gives a valid file.
    for (size_t i = 0; i < levelPaths.size(); ++i)
        out += fmt::format("    {}{}\n", Quoted(levelPaths[i]), i + 1 < levelPaths.size() ? "," : "");
    out += "  ]\n}\n";
    return out;
}

} // namespace Orvane::Levels
