#pragma once
// Texts shown to the player, by key, in the chosen language.
//
// Tables are flat JSON objects, one file per language named after it (`English.json`,
// `Russian.json`), key -> text. `LoadFolder` reads every table of a folder and merges it over what was
// loaded before (a later folder overrides single keys). Tables are read by the engine's JSON reader
// (engine/core/Json.h): a file that is not valid JSON is skipped as a whole, with its name, line, column
// and the key it broke at in the log; a value that is not a string is skipped with its file and key. `Get`
// looks in the current language, then in English, then gives the key itself, so a missing text shows as its
// key and never as an empty label. `Format` fills `{0}`, `{1}`... placeholders without printf: braces that do
// not form a placeholder with an argument stay as written, `{{` and `}}` give single braces, and nothing
// throws. Main thread only.
#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

/// Languages the game knows by name (the localization table of each is `<Name>.json`).
enum class Language { English, Russian };

class Localization {
public:
    /// Reads every `<Language>.json` of a folder; false when the folder is missing or no table loaded.
    static bool LoadFolder(const std::filesystem::path& dir);
    /// Reads one table from JSON text; `source` names it in log lines. False when the text is skipped.
    static bool LoadTable(std::string_view language, std::string_view jsonText, std::string_view source);
    /// Forgets every table and goes back to English.
    static void Clear();

    /// Chooses the language by name ("English", "Russian"); an unknown name gives English and a log line.
    static void SetLanguage(std::string_view name);
    /// The language in use.
    static const std::string& CurrentLanguage();
    /// True when a table of that language is loaded.
    static bool HasLanguage(std::string_view name);

    /// The text of a key: current language, else English, else the key itself.
    static std::string Get(std::string_view key);
    /// True when the current language or English has a text for the key.
    static bool HasKey(std::string_view key);

    /// Fills `{n}` with args[n]; see the contract at the top of this header.
    static std::string Format(std::string_view pattern, std::span<const std::string> args);
    /// Fills `{n}` with the n-th argument, each turned into text by fmt ("{}").
    template <class... A>
    requires(!(sizeof...(A) == 1 &&
               (std::is_convertible_v<const A&, std::span<const std::string>> && ...))) static std::string
        Format(std::string_view pattern, const A&... args) {
        const std::array<std::string, sizeof...(A)> texts{ToText(args)...};
        return Format(pattern, std::span<const std::string>(texts.data(), texts.size()));
    }

    /// The device's language from LC_ALL, LC_MESSAGES or LANG: "Russian" for ru*, else "English".
    static std::string SystemLanguageName();
    /// The name of a language ("English").
    static std::string_view LanguageName(Language language);
    /// The language of a name, if it is one of ours (case-insensitive).
    static std::optional<Language> ParseLanguage(std::string_view name);

private:
    template <class T> static std::string ToText(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(value));
        else
            return fmt::format("{}", value);
    }
};

} // namespace Engine
