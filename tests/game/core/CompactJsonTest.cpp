/*
 * Compares the compact JSON writer with the engine's own writer on a record that gathers the
 * awkward cases: integer limits, escapes, nesting, empty containers and an inherited base. Both
 * are given the same object and must produce identical text, so the engine's output serves as the
 * reference. A second test covers invalid UTF-8, which must be written in a repaired form that can
 * be read back.
 */
#include "game/core/CompactJson.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using namespace Orvane;

namespace {

enum class Kind : int32_t { A = 0, B = 7 };

struct Inner {
    int32_t n = -3;
    std::vector<Kind> kinds{Kind::B, Kind::A};
    template <class F> static void Describe(F& f) { f.Field("n", &Inner::n).Field("kinds", &Inner::kinds); }
};

struct BaseRecord {
    bool flag = true;
    template <class F> static void Describe(F& f) { f.Field("flag", &BaseRecord::flag); }
};

struct Everything : BaseRecord {
    int64_t big = INT64_MAX;
    int64_t small = INT64_MIN;
    uint8_t byte = 255;
    std::string plain = "Player_12345";
    // The space after \x07 matters: a hex escape takes in every hex digit that follows it.
    std::string escaped = "quote \" backslash \\ tab \t newline \n bell \x07 name Zoë ✓";
    std::vector<Inner> inners{Inner{}, Inner{5, {}}};
    StableList<Inner> stable;
    Matrix<int32_t> board{2, 3};
    Matrix<int32_t> empty;
    // 0.1f has no exact binary form and 2.0 is a whole number, so both writers must agree on
    // rounding and on how a whole double is written.
    float ratio = 0.1f;
    double precise = 2.0;
    std::optional<int> none;
    std::vector<std::string> names{"", "a"};
    template <class F> static void Describe(F& f) {
        // The template keyword is required because the type of f depends on F. A member added
        // above must also be listed here to take part in the comparison.
        f.template Base<BaseRecord>()
            .Field("big", &Everything::big)
            .Field("small", &Everything::small)
            .Field("byte", &Everything::byte)
            .Field("plain", &Everything::plain)
            .Field("escaped", &Everything::escaped)
            .Field("inners", &Everything::inners)
            .Field("stable", &Everything::stable)
            .Field("board", &Everything::board)
            .Field("empty", &Everything::empty)
            .Field("ratio", &Everything::ratio)
            .Field("precise", &Everything::precise)
            .Field("none", &Everything::none)
            .Field("names", &Everything::names);
    }
};

TEST(CompactJson, WritesExactlyTheEnginesText) {
    Everything e;
    e.stable.push_back(Inner{9, {Kind::B}});
    // The board is 2 wide and 3 high, so (1, 2) is its last cell.
    e.board(1, 2) = 4;
    EXPECT_EQ(ToCompactJson(e), Engine::ToJsonText(e));
    // This time the stable list is empty and the board holds only defaults.
    EXPECT_EQ(ToCompactJson(Everything{}), Engine::ToJsonText(Everything{}));
}

TEST(CompactJson, BrokenUtf8IsReplacedInsteadOfFailingTheSave) {
    Everything e;
    e.plain = "Play\xff\xfe";
    std::string text;
    EXPECT_NO_THROW(text = ToCompactJson(e));
    // EF BF BD is the UTF-8 form of the replacement character U+FFFD. Each bad byte gets its own,
    // so two bytes become two characters.
    EXPECT_NE(text.find("\"Play\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos);
    // And the text reads back.
    Everything back;
    Engine::ReadContext ctx("e");
    EXPECT_TRUE(Engine::FromJsonText(text, back, ctx));
    EXPECT_EQ(back.plain, "Play\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
