/*
 * Exercises the string tables, the placeholder formatter and the system language lookup.
 * Localization is used through static functions and keeps its tables and chosen language between
 * calls, so the table tests clear it. The fixture writes JSON files to a temporary folder,
 * LoadFolder reads them, and the checks go through Get, HasKey and the captured log. A Capture has
 * to exist before the call whose messages are counted. The last test loads the shipped assets
 * instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <unistd.h>
#include <vector>

using Engine::Localization;
namespace fs = std::filesystem;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::Clear();
        // Process id and test name together keep tests that run in parallel processes out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("orvane-loc-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of a crashed run with the same process id would otherwise be loaded as extra
        // tables.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        Localization::Clear();
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFolder reads it. An existing file of that name is replaced.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    fs::path dir;
};

} // namespace

TEST_F(LocalizationTest, TextComesFromTheLanguageThenEnglishThenTheKey) {
    Write("English.json", R"({"play": "Play", "coins": "Coins"})");
    Write("Russian.json", R"({"play": "Играть"})");
    Write("notes.txt", "not a table");
    ASSERT_TRUE(Localization::LoadFolder(dir));

    Localization::SetLanguage("Russian");
    EXPECT_EQ(Localization::CurrentLanguage(), "Russian");
    EXPECT_EQ(Localization::Get("play"), "Играть");
    // Russian has no "coins", so the English text is used and not the bare key.
    EXPECT_EQ(Localization::Get("coins"), "Coins");
    Engine::Log::Capture capture;
    EXPECT_EQ(Localization::Get("no_such_key"), "no_such_key");
    EXPECT_EQ(Localization::Get("no_such_key"), "no_such_key");
    EXPECT_EQ(capture.Count("no_such_key"), 1); // reported once, not every frame

    // An unknown name does not keep the current language, Russian here; it switches to English and
    // logs the name.
    Localization::SetLanguage("Klingon");
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_TRUE(capture.Contains("Klingon"));
    EXPECT_EQ(Localization::Get("play"), "Play");

    Localization::SetLanguage("russian");
    EXPECT_EQ(Localization::CurrentLanguage(), "Russian");

    // A second folder overrides single keys and keeps the rest.
    fs::create_directories(dir / "more");
    std::ofstream(dir / "more" / "Russian.json") << R"({"coins": "Монеты"})";
    ASSERT_TRUE(Localization::LoadFolder(dir / "more"));
    // Russian was chosen before this folder was loaded, so the new text must show without another
    // SetLanguage.
    EXPECT_EQ(Localization::Get("coins"), "Монеты");
    EXPECT_EQ(Localization::Get("play"), "Играть");
}

TEST_F(LocalizationTest, BrokenTablesAreReportedByFileAndKeyAndSkipped) {
    Write("English.json",
          R"({"a": "A", "count": 5, "nested": {"x": "y"}, "list": ["q"], "nothing": null, "z": "Z"})");
    Write("Russian.json", "{\n  \"a\": \"А\",\n  \"b\": \n}\n");
    Write("German.json", R"(["not", "an", "object"])");
    Write("French.json", "");
    // The JSON library reports this as a range error and not as a syntax error, yet it must be
    // handled the same way. Column 21 is the last digit of 1e400.
    Write("Italian.json", R"({"a": "A", "n": 1e400})"); // a number too large for a double
    Engine::Log::Capture capture;
    // Succeeds although four of the five files are skipped, since English still yields usable
    // texts.
    ASSERT_TRUE(Localization::LoadFolder(dir));

    // Values that are not texts: named by file and key, the rest of the file still loads.
    for (const char* key :
         {"/count: expected a text, found an integer", "/nested: expected a text, found an object",
          "/list: expected a text, found an array", "/nothing: expected a text, found null"})
        EXPECT_EQ(capture.Count(std::string("English.json: ") + key), 1) << key;
    EXPECT_EQ(Localization::Get("a"), "A");
    EXPECT_EQ(Localization::Get("z"), "Z");
    EXPECT_FALSE(Localization::HasKey("count"));
    // Keys inside a nested object are not lifted to the top level.
    EXPECT_FALSE(Localization::HasKey("x"));

    // Malformed files: skipped as a whole, with file, the key it broke at and the position.
    EXPECT_TRUE(capture.Contains("Russian.json: /b: not valid JSON at line 4, column 1"));
    EXPECT_TRUE(capture.Contains("German.json: /: the top level must be an object"));
    EXPECT_TRUE(capture.Contains("French.json: /: not valid JSON at line 1, column 0"));
    EXPECT_TRUE(capture.Contains("Italian.json: /n: not valid JSON at line 1, column 21: number overflow"));
    EXPECT_EQ(capture.Count("the table is skipped"), 4);
    // The valid "a" ahead of the error is dropped too; a malformed file leaves no half-filled
    // language behind.
    EXPECT_FALSE(Localization::HasLanguage("Russian"));
    EXPECT_FALSE(Localization::HasLanguage("German"));
    EXPECT_FALSE(Localization::HasLanguage("Italian"));

    Localization::SetLanguage("Russian");
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::Get("a"), "A");

    EXPECT_FALSE(Localization::LoadFolder(dir / "missing"));
    EXPECT_TRUE(capture.Contains("missing"));
}

TEST(LocalizationFormat, FillsOnlyWellFormedPlaceholders) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    // Numbers too big for an index must not wrap: 4294967296 is 2^32 and would become 0 in 32
    // bits, wrongly picking "a". Doubled braces are read from the left, so "{{{0}}}" is an escaped
    // brace, then {0}, then an escaped brace, giving "{a}". Inserted text is not scanned again:
    // with the arguments "{1}" and "b", "{0}{1}" gives "{1}b" and not "bb".
    const Case cases[] = {
        {"", {}, ""},
        {"plain text", {"a"}, "plain text"},
        {"{0}", {"a"}, "a"},
        {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
        {"Player_{0}", {"14245"}, "Player_14245"},
        {"<size=75%>{0}</size>", {"d"}, "<size=75%>d</size>"},
        {"{00}", {"a"}, "a"},
        {"Ж{0}ж", {"ё"}, "Жёж"},
        // missing arguments keep the placeholder as written
        {"{9}", {"a"}, "{9}"},
        {"{0} {1}", {"a"}, "a {1}"},
        {"{0}", {}, "{0}"},
        {"{4294967296}", {"a"}, "{4294967296}"},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
        // malformed braces stay literally
        {"{", {"a"}, "{"},
        {"}", {"a"}, "}"},
        {"{0", {"a"}, "{0"},
        {"0}", {"a"}, "0}"},
        {"{}", {"a"}, "{}"},
        {"{-1}", {"a"}, "{-1}"},
        {"{ 0}", {"a"}, "{ 0}"},
        {"{0:N2}", {"a"}, "{0:N2}"},
        {"{a}", {"x"}, "{a}"},
        {"}{0}{", {"a"}, "}a{"},
        // escapes
        {"{{0}}", {"a"}, "{0}"},
        {"{{{0}}}", {"a"}, "{a}"},
        {"{{", {}, "{"},
        {"}}", {}, "}"},
        // printf syntax means nothing here, in the pattern or in an argument
        {"%s%n%d%x", {"a"}, "%s%n%d%x"},
        {"{0}", {"%s{1}%n"}, "%s{1}%n"},
        {"{0}{1}", {"{1}", "b"}, "{1}b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localization::Format(c.pattern, c.args), c.expected) << c.pattern;

    // The length 7 (3 + 1 + 3) is needed because a string built from the literal alone would end
    // at the NUL.
    std::string withNul("{0}\0{1}", 7);
    EXPECT_EQ(Localization::Format(withNul, std::vector<std::string>{"a", "b"}), std::string("a\0b", 3));
}

TEST(LocalizationFormat, VariadicArgumentsAreTurnedIntoText) {
    const std::string name = "Ann";
    // The float must print as 1.5, not as the 1.500000 that std::to_string gives.
    EXPECT_EQ(Localization::Format("{0} has {1} coins and {2} gems ({3})", name, 42, 1.5f, "wow"),
              "Ann has 42 coins and 1.5 gems (wow)");
    EXPECT_EQ(Localization::Format("{0}{{}}", -7LL), "-7{}");
    EXPECT_EQ(Localization::Format("no args {0}"), "no args {0}");
    const std::vector<std::string> list{"x", "y"};
    EXPECT_EQ(Localization::Format("{1}{0}", list), "yx"); // a list is the argument list, not one argument
}

TEST(LocalizationSystemLanguage, ReadsTheLocaleVariablesInOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The first variable that is set and not empty decides. An empty LC_ALL is passed over, so
    // LC_MESSAGES "ru_RU" gives Russian, while "en_GB" in LC_ALL beats Russian in both others.
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", "Russian"},
        {nullptr, nullptr, "RU", "Russian"},
        {nullptr, nullptr, "ru", "Russian"},
        {nullptr, nullptr, "en_US.UTF-8", "English"},
        {nullptr, nullptr, "C.UTF-8", "English"},
        {nullptr, nullptr, "rue_UA", "English"}, // another language that only starts with "ru"
        {nullptr, nullptr, nullptr, "English"},
        {"ru_RU.UTF-8", nullptr, "en_US.UTF-8", "Russian"},
        {"", "ru_RU", "en_US", "Russian"},
        {"en_GB", "ru_RU", "ru_RU", "English"},
    };
    // Holds copies because setenv may invalidate what getenv returned; an empty optional means the
    // variable was unset, which differs from set but empty.
    std::optional<std::string> saved[3];
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    for (const Case& c : cases) {
        const char* values[3] = {c.lcAll, c.lcMessages, c.lang};
        // All three are written for each case, null meaning unset, so nothing carries over from
        // the case before or from the user's environment.
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(Localization::SystemLanguageName(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    // The environment belongs to the whole process, so later tests would see the last case without
    // this.
    for (int i = 0; i < 3; ++i)
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);

    EXPECT_EQ(Localization::ParseLanguage("RUSSIAN"), Engine::Language::Russian);
    EXPECT_EQ(Localization::ParseLanguage("Dutch"), std::nullopt);
    EXPECT_EQ(Localization::LanguageName(Engine::Language::English), "English");
}

// The shipped tables: both languages load cleanly and translate the same keys.
TEST(LocalizationAssets, EnglishAndRussianCoverTheSameKeys) {
    Localization::Clear();
    Engine::Log::Capture capture;
    const fs::path dir = fs::path(ORVANE_SOURCE_DIR) / "assets" / "Localization";
    ASSERT_TRUE(Localization::LoadFolder(dir));
    // The streamed message is evaluated only on failure, when there is at least one line for
    // front() to return.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    ASSERT_TRUE(Localization::HasLanguage("English"));
    ASSERT_TRUE(Localization::HasLanguage("Russian"));

    // Reads the files directly because Get falls back to English and would hide a key missing from
    // Russian. The set makes the order of keys in the file irrelevant.
    auto keys = [&](const char* file) {
        std::set<std::string> out;
        const nlohmann::json table = nlohmann::json::parse(std::ifstream(dir / file));
        for (auto& [key, value] : table.items())
            out.insert(key);
        return out;
    };
    EXPECT_EQ(keys("English.json"), keys("Russian.json"));
    Localization::SetLanguage("Russian");
    EXPECT_EQ(Localization::Get("loading"), "Загрузка...");
    Localization::Clear();
}
