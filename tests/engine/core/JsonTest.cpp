// The one JSON reader: every error of the library becomes one line naming the file, the JSON pointer
// where the text broke and its line and column, and nothing escapes as an exception.
#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseJson, AnyErrorOfTheLibraryIsAParseErrorWithItsPlace) {
    struct Case {
        const char* text;
        const char* line; // what the one log line must hold
    };
    const Case cases[] = {
        // Numbers too large for a double: the library calls them out of range, not a syntax error.
        {R"({"regTime":1e400})",
         "save.json: /regTime: not valid JSON at line 1, column 16: number overflow parsing '1e400'"},
        {"{\n \"levels\": [3,\n  -1e999]}",
         "save.json: /levels/1: not valid JSON at line 3, column 8: number overflow"},
        {"[1, 2,]", "save.json: /1: not valid JSON at line 1, column 7: syntax error"},
        {"{\"a\": 1} x", "save.json: /: not valid JSON at line 1, column 10: syntax error"},
        {"", "save.json: /: not valid JSON at line 1, column 0: syntax error"},
        {"\"\xff\"", "save.json: /: not valid JSON at line 1, column 2: syntax error"},
        {"// note\n{}", "save.json: /: not valid JSON at line 1, column 1"},
    };
    for (const Case& c : cases) {
        Engine::Log::Capture log;
        std::optional<Engine::Json> doc;
        EXPECT_NO_THROW(doc = Engine::ParseJson(c.text, "save.json")) << c.text;
        EXPECT_FALSE(doc) << c.text;
        ASSERT_EQ(log.Lines().size(), 1u) << c.text;
        EXPECT_NE(log.Lines()[0].find(c.line), std::string::npos) << c.text << "\n  got: " << log.Lines()[0];
        // Both document kinds read the same way.
        EXPECT_FALSE(Engine::ParseJson<nlohmann::json>(c.text, "save.json")) << c.text;
    }
}

TEST(ParseJson, ReportsThroughTheReadersContextAndWarnsOfARepeatedKey) {
    Engine::Log::Capture log;
    Engine::ReadContext ctx("Parameters/Game.json");
    auto doc = Engine::ParseJson(R"({"speed": 1, "grid": {"w": 2, "w": 3}})", ctx);
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["grid"]["w"], 3);
    ASSERT_EQ(ctx.Messages().size(), 1u);
    EXPECT_EQ(ctx.Messages()[0],
              "Parameters/Game.json: /grid/w: the key appears twice; the later value is used");
    EXPECT_EQ(ctx.ErrorCount(), 1);

    EXPECT_FALSE(Engine::ParseJson("[1e400]", ctx));
    EXPECT_EQ(ctx.ErrorCount(), 2);
    EXPECT_EQ(log.Lines().size(), 2u);

    // Comments only where the reader allows them (hand-written render assets).
    auto commented =
        Engine::ParseJson("{\"a\": /* why */ 1} // end", ctx, Engine::JsonSyntax{.comments = true});
    ASSERT_TRUE(commented);
    EXPECT_EQ((*commented)["a"], 1);
}

TEST(JsonFields, ABadFieldTakesItsDefaultAndAnOutOfRangeNumberIsClamped) {
    Engine::Log::Capture log;
    Engine::JsonFields f("VFX/Spark.json");
    auto doc = f.Parse(R"({"e": {"size": "big", "rate": 5000, "count": 2.5, "far": 1e300, "on": 1,
                              "tint": "#ff000080", "unknown": 0}})");
    ASSERT_TRUE(doc);
    const auto& e = (*doc)["e"];
    EXPECT_EQ(f.Float(e, "/e", "size", 0.5f, 0.0f, 10.0f), 0.5f);
    EXPECT_EQ(f.Float(e, "/e", "rate", 1.0f, 0.0f, 100.0f), 100.0f);
    EXPECT_EQ(f.Int(e, "/e", "count", 4, 0, 10), 4);
    EXPECT_EQ(f.Float(e, "/e", "far", 1.0f), 1e30f);
    EXPECT_EQ(f.Bool(e, "/e", "on", true), true);
    EXPECT_EQ(f.Color(e, "/e", "tint", glm::vec4(0.0f)), glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(f.Float(e, "/e", "missing", 7.0f), 7.0f);
    f.CheckKeys(e, "/e", {"size", "rate", "count", "far", "on", "tint"});
    const std::vector<std::string> expected = {
        "VFX/Spark.json: /e/size: expected a number, found a string; using 0.5",
        "VFX/Spark.json: /e/rate: 5000 is outside [0, 100], clamped",
        "VFX/Spark.json: /e/count: expected a whole number, found 2.5; using 4",
        "VFX/Spark.json: /e/far: 1e+300 is outside [-1e+30, 1e+30], clamped",
        "VFX/Spark.json: /e/on: expected true or false, found an integer; using true",
        "VFX/Spark.json: /e/unknown: unknown field (ignored)",
    };
    EXPECT_EQ(log.Lines().size(), expected.size());
    for (const std::string& line : expected)
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(f.Problems(), static_cast<int>(expected.size()));

    // A document that is not an object is refused as a whole.
    EXPECT_FALSE(f.Parse("[1]"));
    EXPECT_TRUE(log.Contains("VFX/Spark.json: /: the document must be a JSON object, found an array"));
}

} // namespace
