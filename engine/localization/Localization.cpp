/*
 * Holds one key-to-text table per language and answers lookups from the current language, then
 * English, then the key itself. LoadFolder feeds each JSON file to LoadTable under the file's stem
 * as language name, and SetLanguage chooses among the loaded tables. Tables, current language and
 * the set of reported keys share one State that Clear resets. Format works apart from the tables:
 * it fills numbered placeholders in a pattern it is given.
 */
#include "engine/localization/Localization.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {
namespace {

// Together with std::equal_to<>, the transparent hash lets the maps be searched with a string_view
// without building a std::string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Table = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

constexpr std::string_view English = "English";

struct State {
    std::unordered_map<std::string, Table, StringHash, std::equal_to<>> tables;
    // English is the current language from the start, even before its table is loaded; lookups
    // then simply fall through to the key.
    std::string current{English};
    std::unordered_set<std::string, StringHash, std::equal_to<>> reportedMissing;
};

State& GetState() {
    static State state;
    return state;
}

// Compares byte by byte. The size check comes first because std::equal reads as many bytes from b
// as a has.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

bool Localization::LoadTable(std::string_view language, std::string_view jsonText, std::string_view source) {
    ReadContext ctx{std::string(source)};
    auto doc = ParseJson<nlohmann::json>(jsonText, ctx);
    if (doc && !doc->is_object())
        ctx.FailAt(
            "", fmt::format("the top level must be an object of key -> text, found {}", JsonKindName(*doc)));
    if (!doc || !doc->is_object()) {
        Log::Error("Localization: {}: the table is skipped", source);
        return false;
    }
    // The entry is made only once the document is known to be an object, so a bad file does not
    // make HasLanguage true. Loading a language again merges into its table.
    Table& table = GetState().tables[std::string(language)];
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        if (!it->is_string()) {
            ReadScope scope(ctx, it.key());
            // One wrong value costs only its own key: {"a": "x", "b": 3} stores "a", reports "b"
            // and still returns true.
            ctx.Error(fmt::format("expected a text, found {}; skipped", JsonKindName(*it)));
            continue;
        }
        // A key that is already present is overwritten, so the text loaded last wins.
        table.insert_or_assign(it.key(), it->get<std::string>());
    }
    return true;
}

bool Localization::LoadFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        Log::Error("Localization: folder {} not found; texts will show their keys", dir.string());
        return false;
    }
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Files found before a listing error are still loaded below.
    if (ec) Log::Error("Localization: cannot list folder {}: {}", dir.string(), ec.message());
    // Directory order is unspecified; sorting makes the load order and the log the same on each
    // run.
    std::sort(files.begin(), files.end());

    int loaded = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that could not be opened has its fail state set without end-of-file, and is
        // skipped here; the other files still load.
        if (!in.good() && !in.eof()) {
            Log::Error("Localization: cannot read {}; file skipped", file.string());
            continue;
        }
        // The stem is the language name, so Russian.json fills the table "Russian".
        if (LoadTable(file.stem().string(), text.str(), file.string())) ++loaded;
    }
    if (!HasLanguage(English))
        Log::Warn("Localization: no {}.json in {}; keys without a text show as themselves", English,
                  dir.string());
    return loaded > 0;
}

void Localization::Clear() {
    State& s = GetState();
    s.tables.clear();
    s.reportedMissing.clear();
    s.current = English;
}

// An exact name is tried first, then a scan that ignores case. The table's own spelling is stored,
// so "russian" selects "Russian" and later exact lookups find it.
void Localization::SetLanguage(std::string_view name) {
    State& s = GetState();
    if (s.tables.find(name) != s.tables.end()) {
        s.current = name;
        return;
    }
    for (const auto& [language, table] : s.tables) {
        if (EqualsIgnoreCase(language, name)) {
            s.current = language;
            return;
        }
    }
    // Asking for English without an English table is not warned about here, since English is the
    // fallback anyway.
    if (!EqualsIgnoreCase(name, English))
        Log::Warn("Localization: no table for language \"{}\"; using {}", name, English);
    s.current = English;
}

const std::string& Localization::CurrentLanguage() {
    return GetState().current;
}

bool Localization::HasLanguage(std::string_view name) {
    const State& s = GetState();
    return s.tables.find(name) != s.tables.end();
}

namespace {

// The pointer leads into the table and dangles after Clear, so Get copies the text at once.
const std::string* Find(std::string_view language, std::string_view key) {
    const State& s = GetState();
    auto table = s.tables.find(language);
    if (table == s.tables.end()) return nullptr;
    auto it = table->second.find(key);
    return it == table->second.end() ? nullptr : &it->second;
}

} // namespace

std::string Localization::Get(std::string_view key) {
    State& s = GetState();
    if (const std::string* text = Find(s.current, key)) return *text;
    if (const std::string* text = Find(English, key)) return *text;
    // The insert succeeds only the first time, so a text fetched each frame warns once. The set is
    // per key, not per language, and lasts until Clear.
    if (s.reportedMissing.emplace(key).second)
        Log::Warn("Localization: no text for key \"{}\" in {} or {}", key, s.current, English);
    return std::string(key);
}

// Follows the same fallback as Get, but a missing key is not reported.
bool Localization::HasKey(std::string_view key) {
    return Find(GetState().current, key) != nullptr || Find(English, key) != nullptr;
}

// Placeholders count from 0, and doubled braces stand for single ones: "{{{0}}}" with the argument
// "a" gives "{a}". Inserted arguments are not scanned again, so braces inside them stay as they
// are.
std::string Localization::Format(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '{') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
                out += '{';
                i += 2;
                continue;
            }
            // A placeholder is '{', one to nine digits, '}'. Anything else is plain text.
            size_t j = i + 1;
            // Nine digits at most keep the index within size_t. A tenth digit stands where '}' is
            // expected, so the whole run is treated as plain text.
            size_t index = 0;
            while (j < pattern.size() && j - i <= 9 && pattern[j] >= '0' && pattern[j] <= '9')
                index = index * 10 + static_cast<size_t>(pattern[j++] - '0');
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
                out += args[index];
                i = j + 1;
                continue;
            }
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}') {
                // Missing argument: keep the placeholder so the fault shows on screen.
                out.append(pattern.substr(i, j + 1 - i));
                i = j + 1;
                continue;
            }
            // Only the brace itself is copied and scanning goes on right after it, so "{name}"
            // comes out unchanged.
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The first variable that is set and not empty decides alone: with LC_ALL=C and LANG=ru_RU.UTF-8
// the result is English.
std::string Localization::SystemLanguageName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view v(value);
        // "ru", "ru_RU.UTF-8", "ru@...": the language code, not a longer word that starts with it.
        const bool russian = v.size() >= 2 && std::tolower(static_cast<unsigned char>(v[0])) == 'r' &&
                             std::tolower(static_cast<unsigned char>(v[1])) == 'u' &&
                             (v.size() == 2 || !std::isalpha(static_cast<unsigned char>(v[2])));
        return std::string(LanguageName(russian ? Language::Russian : Language::English));
    }
    return std::string(English);
}

std::string_view Localization::LanguageName(Language language) {
    switch (language) {
    case Language::English:
        return "English";
    case Language::Russian:
        return "Russian";
    }
    return English;
}

// Knows only the languages listed in the loop, whatever tables are loaded; a new enum value must
// be added there and in LanguageName to be parsed.
std::optional<Language> Localization::ParseLanguage(std::string_view name) {
    for (Language l : {Language::English, Language::Russian})
        if (EqualsIgnoreCase(LanguageName(l), name)) return l;
    return std::nullopt;
}

} // namespace Engine
