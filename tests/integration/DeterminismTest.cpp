// Two headless bot runs with the same seed and frame count end in the same state: the same saved
// progress (clock times aside) and the same field, cube by cube and ball by ball.
#include "integration/GameRun.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Long enough for the bot to start the first level and fire a volley, short enough for CI.
constexpr int Frames = 900;

struct Outcome {
    std::string hash;
    std::string state;
};

Outcome Play(const Testing::TempDir& dir, const std::string& name) {
    const std::filesystem::path hashFile = dir.Path() / (name + ".hash");
    const std::filesystem::path log = dir.Path() / (name + ".log");
    const std::string flags = "--headless --autoplay --seed 7 --frames " + std::to_string(Frames) +
                              " --state-hash '" + hashFile.string() + "'";
    EXPECT_EQ(OrvaneTest::RunGame(dir.Path() / name, flags, log), 0);
    std::ifstream in(hashFile, std::ios::binary);
    Outcome o;
    std::getline(in, o.hash);
    std::stringstream rest;
    rest << in.rdbuf();
    o.state = rest.str();
    return o;
}

// The first line where two texts differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string lx, ly;
    for (int line = 1;; ++line) {
        const bool gotX = static_cast<bool>(std::getline(x, lx));
        const bool gotY = static_cast<bool>(std::getline(y, ly));
        if (!gotX && !gotY) return "none";
        if (!gotX) lx.clear();
        if (!gotY) ly.clear();
        if (lx != ly) return "line " + std::to_string(line) + ":\n  " + lx + "\n  " + ly;
    }
}

TEST(Determinism, TwoRunsWithTheSameSeedAndFramesEndInTheSameState) {
    Testing::TempDir dir;
    const Outcome first = Play(dir, "first");
    const Outcome second = Play(dir, "second");
    ASSERT_EQ(first.hash.size(), 16u) << "no state hash written";
    // The state is worth comparing: a progress document and a level with cubes and the cannon.
    EXPECT_NE(first.state.find("progress {\"currenciesData\""), std::string::npos) << first.state;
    EXPECT_NE(first.state.find("\ncube "), std::string::npos) << first.state;
    EXPECT_NE(first.state.find("\ncannon "), std::string::npos) << first.state;
    EXPECT_EQ(first.hash, second.hash) << FirstDifference(first.state, second.state);
}

} // namespace
