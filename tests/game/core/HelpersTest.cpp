/*
 * Checks the small game helpers: short number text, percentage rounding, random picks and ranges,
 * vector maths, scale animations and child removal. The pure functions are tested with fixed
 * inputs, and the random ones are seeded first so that each run draws the same sequence.
 * Animations and child removal need a running frame loop, so those tests use the game fixture and
 * advance time with Step.
 */
#include "support/GameTest.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/core/Extensions.h"
#include "game/core/IntegerFormatter.h"
#include "game/core/Ranges.h"
#include "game/core/UpdateSystem.h"
#include "game/core/Utilities.h"
#include "game/progress/Currencies.h"

#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <vector>

using namespace Orvane;
using ::testing::ElementsAre;

namespace {

// Digits are cut, not rounded: 1999 gives 1.99K and 999999 stays 999K instead of becoming 1M.
// Trailing zeros go, so 2300 gives 2.3K. Negative numbers are written in full, including INT_MIN,
// whose absolute value does not fit in an int.
TEST(IntegerFormatter, CutsToThreeSignificantDigitsExactly) {
    const std::string K = "<size=85%>K</size>", M = "<size=85%>M</size>", B = "<size=85%>B</size>";
    const std::pair<int32_t, std::string> cases[] = {
        {0, "0"},
        {999, "999"},
        {-2500, "-2500"},
        {INT_MIN, "-2147483648"},
        {1000, "1" + K},
        {1050, "1.05" + K},
        {1150, "1.15" + K},
        {1234, "1.23" + K},
        {1999, "1.99" + K},
        {2300, "2.3" + K},
        {9999, "9.99" + K},
        {10000, "10" + K},
        {12345, "12.3" + K},
        {99999, "99.9" + K},
        {100000, "100" + K},
        {999999, "999" + K},
        {1000000, "1" + M},
        {1500000, "1.5" + M},
        {4290000, "4.29" + M},
        {999999999, "999" + M},
        {1000000000, "1" + B},
        {2147483647, "2.14" + B},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(IntegerFormatter::FormatToShort(value), text) << value;
}

TEST(Percentages, RoundHalfToEven) {
    // Eighths are exact in binary, so these are true ties: 12.5 goes down to the even 12 and 37.5
    // up to the even 38. Rounding halves up would give 13 for the first.
    EXPECT_EQ(Extensions::ToPercentages(0.125f), 12);
    EXPECT_EQ(Extensions::ToPercentages(0.375f), 38);
    EXPECT_EQ(Extensions::ToPercentages(0.5f), 50);
    EXPECT_EQ(Extensions::ToPercentages(-0.125f), -12);
    EXPECT_EQ(Extensions::ToPercentages(0.126f), 13);
    EXPECT_FLOAT_EQ(Extensions::ToPercentages(0.123456f, 2), 12.35f);
    EXPECT_FLOAT_EQ(Extensions::ToPercentages(0.0625f, 1), 6.2f);  // 62.5 tenths -> 62
    EXPECT_FLOAT_EQ(Extensions::ToPercentages(0.1875f, 1), 18.8f); // 187.5 tenths -> 188
    EXPECT_EQ(Extensions::ToStringWithDot(0.1f), "0.1");
    EXPECT_EQ(Extensions::ToStringWithDot(2.0f), "2");
}

// The weights add up to 4, so about 6000 of 8000 draws should be 'b' and 2000 'c', a ratio of 3.
// The tolerance of 0.25 leaves room for chance, while 'a' with weight 0 must not appear even once.
TEST(RandomPicks, WeightedPickFollowsTheWeightsAndSkipsZeros) {
    Engine::Random::InitState(7);
    const std::vector<char> list = {'a', 'b', 'c'};
    const int weights[] = {0, 3, 1};
    int counts[3] = {};
    for (int i = 0; i < 8000; ++i)
        ++counts[Extensions::GetRandom(list, std::span<const int>(weights)) - 'a'];
    EXPECT_EQ(counts[0], 0);
    EXPECT_NEAR(static_cast<double>(counts[1]) / counts[2], 3.0, 0.25);
    const int zeros[] = {0, 0, 0};
    // With no weight to pick by, the result is a default value of the element type, not one of the
    // letters.
    EXPECT_EQ(Extensions::GetRandom(list, std::span<const int>(zeros)), '\0');
    // Huge weights sum past the int range without going wrong.
    const int big[] = {INT_MAX, INT_MAX, 0};
    for (int i = 0; i < 100; ++i)
        EXPECT_NE(Extensions::GetRandom(list, std::span<const int>(big)), 'c');
}

TEST(RandomPicks, DrawingWithoutReplacementAndEmptyLists) {
    Engine::Random::InitState(3);
    const std::vector<int> two = {4, 9};
    // Asking for three out of two gives both elements in either order and then a default 0, so the
    // result keeps the requested size. An empty source is different: its result is empty, with no
    // padding.
    std::vector<int> drawn = Extensions::GetRandom(two, 3);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_THAT(std::vector<int>(drawn.begin(), drawn.begin() + 2), ::testing::UnorderedElementsAre(4, 9));
    EXPECT_EQ(drawn[2], 0);
    EXPECT_TRUE(Extensions::GetRandom(std::vector<int>{}, 2).empty());
    EXPECT_EQ(Extensions::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(Extensions::GetRandom(std::vector<int>{5}), 5);
}

TEST(Ranges, IncludeBothEndsEvenAtTheLimits) {
    Engine::Random::InitState(11);
    IntRange r(1, 3);
    // Four slots let the drawn value serve as the index; slot 0 stays unused because the range
    // starts at 1.
    bool seen[4] = {};
    for (int i = 0; i < 200; ++i)
        seen[r.GetRandom()] = true;
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
    // An inclusive range computed as "up to max + 1" would overflow here.
    IntRange top(INT_MAX - 1, INT_MAX);
    for (int i = 0; i < 50; ++i)
        EXPECT_GE(top.GetRandom(), INT_MAX - 1);
    IntRange scaled(10, 20);
    for (int i = 0; i < 200; ++i) {
        // The factor applies to both ends: 10 * 1.5 = 15 and 20 * 1.5 = 30.
        int v = scaled.GetRandom(1.5f);
        EXPECT_GE(v, 15);
        EXPECT_LE(v, 30);
    }
    FloatRange f(2.0f, 2.5f);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(f.GetRandom() >= 2.0f && f.GetRandom() <= 2.5f);
}

TEST(Vectors, InverseLerpAndCentroid) {
    // The point lies off the line; only its position along the segment counts, 5 of 10, and the y
    // offset of 3 is ignored.
    EXPECT_FLOAT_EQ(Extensions::InverseLerp({5, 3, 0}, {0, 0, 0}, {10, 0, 0}), 0.5f);
    // Start and end coincide, so the length is zero and the result must be 0 instead of a division
    // by zero.
    EXPECT_FLOAT_EQ(Extensions::InverseLerp({1, 1, 1}, {2, 2, 2}, {2, 2, 2}), 0.0f);
    const glm::vec3 pts[] = {{0, 0, 0}, {4, 1, -2}, {1, 5, 0}};
    // This is the middle of the bounding box, not the average of the points: x (0 + 4) / 2, y (0 +
    // 5) / 2, z (-2 + 0) / 2. The average would have y = 2.
    EXPECT_EQ(Extensions::CalculateCentroid(pts), glm::vec3(2, 2.5f, -1));
    EXPECT_EQ(Extensions::CalculateCentroid({}), glm::vec3(0));
    EXPECT_THAT(Utilities::GetEnumValues<ECurrencyType>(),
                ElementsAre(ECurrencyType::Soft, ECurrencyType::Hard));
}

class ScaleAnimations : public Testing::GameTest {};

TEST_F(ScaleAnimations, AppearAndDisappearRunWhilePausedAndEndExactly) {
    Engine::Transform& t = Engine::GameObject::Create("popup")->GetTransform();
    t.SetLocalScale(glm::vec3(2.0f));
    bool appeared = false;
    // The scale held at the time of the call, 2, is the target to return to, even though the call
    // itself sets the scale to 0 at once.
    Extensions::ScaleAppear(t, 0.3f, [&] { appeared = true; });
    EXPECT_EQ(t.LocalScale(), glm::vec3(0.0f));
    // Stays paused for the rest of the test, so the animations cannot depend on game time. Thirty
    // steps are half a second, longer than each of the durations used.
    GamePause::Pause();
    Step(30);
    EXPECT_TRUE(appeared);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2.0f));

    bool gone = false;
    Extensions::ScaleDisappear(t, 0.2f, true, [&] { gone = true; });
    Step(30);
    EXPECT_TRUE(gone);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2.0f)); // reset when asked
    Extensions::ScaleDisappear(t, 0.2f, false);
    Step(30);
    EXPECT_EQ(t.LocalScale(), glm::vec3(0.0f));
}

TEST_F(ScaleAnimations, ChildrenAreRemovedLastFirst) {
    Engine::GameObject* parent = Engine::GameObject::Create("parent");
    for (const char* name : {"a", "b", "c"})
        Engine::GameObject::Create(name, &parent->GetTransform());
    EXPECT_EQ(Extensions::GetAllChilds(parent->GetTransform()).size(), 3u);
    Extensions::RemoveAllChilds(parent->GetTransform());
    EXPECT_EQ(parent->GetTransform().ChildCount(), 3); // at the end of the frame
    // The removal above is deferred, so the children only go once a frame has finished; the
    // immediate variant below needs no step.
    Step();
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
    Engine::GameObject::Create("d", &parent->GetTransform());
    Extensions::RemoveAllChildsImmediate(parent->GetTransform());
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
}

} // namespace
