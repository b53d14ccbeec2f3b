// Particle effect definitions and their CPU simulation.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Particles.h"

#include <filesystem>

using namespace Engine::Render;
namespace fs = std::filesystem;

namespace {

// Feeds effect JSON through parsing, spawning and time stepping, then checks the outcome from
// outside. Definitions come either from the shipped asset folder through an EffectLibrary, which a
// ParticleWorld resolves by name, or from inline text through Parse, which hands the world a
// shared definition directly. Each test then advances the world in fixed steps and reads it back
// through particle counts, collected views and the liveness of effect ids. Log captures have to
// exist before the call whose messages they check.
fs::path Assets() {
    return fs::path(ORVANE_SOURCE_DIR) / "assets";
}

// The second argument is only a label here: the JSON comes from the text, and log messages are
// expected to carry this path. The result can be null, so callers test it before spawning.
std::shared_ptr<const EffectDef> Parse(const char* text) {
    return EffectDef::FromJsonText(text, "VFX/Test.json");
}

TEST(ParticleEffects, EveryShippedEffectLoadsCleanlyPlaysAndEnds) {
    EffectLibrary lib(Assets());
    int count = 0;
    for (auto& entry : fs::directory_iterator(Assets() / "VFX")) {
        if (entry.path().extension() != ".json") continue;
        // Effects are looked up by their path below the assets folder, without the extension.
        std::string name = "VFX/" + entry.path().stem().string();
        // A new capture for each file, opened before Spawn, keeps one effect's messages from being
        // blamed on the next.
        Engine::Log::Capture log;
        ParticleWorld world(&lib, 3);
        EffectId id = world.Spawn(name, glm::vec3(0.0f));
        EXPECT_TRUE(log.Lines().empty()) << name << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
        ASSERT_TRUE(world.IsAlive(id)) << name;
        world.Update(1.0f / 60.0f);
        EXPECT_GT(world.LiveParticles(), 0u) << name << " shows nothing on its first frame";
        std::vector<ParticleView> views;
        world.Collect(views);
        for (auto& v : views) {
            ASSERT_TRUE(std::isfinite(v.Position.x) && std::isfinite(v.Size) && std::isfinite(v.Color.r))
                << name;
            EXPECT_GE(v.Color.a, 0.0f);
        }
        // Effects are one-shots: gone well within the 10 s the game gives them.
        for (int i = 0; i < 600 && world.IsAlive(id); ++i)
            world.Update(1.0f / 60.0f);
        // The loop above allows 600 steps of 1/60 s, which is 10 s, so an effect that loops would
        // still be alive and fail here.
        EXPECT_FALSE(world.IsAlive(id)) << name;
        EXPECT_EQ(world.LiveParticles(), 0u);
        ++count;
    }
    // Without this an empty folder would pass, because the loop body would never run.
    EXPECT_GE(count, 5);
    for (const char* required : {"CubeDestroy", "Explosion", "Hit", "Merge", "Confetti"})
        EXPECT_TRUE(fs::exists(Assets() / "VFX" / (std::string(required) + ".json"))) << required;
}

struct BadEffect {
    const char* Text;
    // Text that some log line must contain: usually the JSON path of the faulty value with
    // zero-based indices, otherwise part of the syntax error.
    const char* Field;
};

TEST(ParticleEffects, ProblemsNameTheFileAndTheField) {
    // Paths point at the exact culprit: the size keys run 0, 0.5, 0.2, so the third one, index 2,
    // is reported for going backwards. An emitter with neither rate nor bursts is reported as a
    // whole. In the last case 1e400 is too large for a double, and column 28 is its final digit.
    const BadEffect cases[] = {
        {R"({"emitters": [{"bursts": [{"count": 5}], "lifetime": "long"}]})", "/emitters/0/lifetime"},
        {R"({"emitters": [{"rate": 10}, {"rate": 5, "speed": [3, 1, 2]}]})", "/emitters/1/speed"},
        {R"({"emitters": [{"bursts": [{"time": 0, "count": -4}]}]})", "/emitters/0/bursts/0/count"},
        {R"({"emitters": [{"rate": 5, "sprite": "Heart"}]})", "/emitters/0/sprite"},
        {R"({"emitters": [{"rate": 5, "colorOverLife": [[0.5, "#fff"], [0.2, [1, 1, 1]]]}]})",
         "/emitters/0/colorOverLife/0"},
        {R"({"emitters": [{"rate": 5, "sizeOverLife": [[0, 1], [0.5, 2], [0.2, 0]]}]})",
         "/emitters/0/sizeOverLife/2"},
        {R"({"emitters": [{"rate": 5, "direction": [0, 0, 0]}]})", "/emitters/0/direction"},
        {R"({"emitters": [{"lifetime": 1}]})", "/emitters/0"},
        {R"({"emitters": []})", "/emitters"},
        {R"({"emitters": [{"rate": 5}]]})", "not valid JSON"},
        {R"({"emitters": [{"rate": 1e400}]})", "/emitters/0/rate: not valid JSON at line 1, column 28"},
    };
    for (const auto& c : cases) {
        Engine::Log::Capture log;
        auto def = Parse(c.Text);
        // Must be fatal, since the messages below read the first log line.
        ASSERT_FALSE(log.Lines().empty()) << c.Text;
        EXPECT_TRUE(log.Contains("VFX/Test.json")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains(c.Field)) << c.Text << " -> " << log.Lines()[0];
        // A bad field never yields a definition that cannot play safely.
        if (def) {
            ParticleWorld world;
            world.Spawn(def, {});
            world.Update(0.5f);
            std::vector<ParticleView> views;
            world.Collect(views);
            for (auto& v : views)
                EXPECT_TRUE(std::isfinite(v.Position.y) && std::isfinite(v.Size));
        }
    }
}

TEST(ParticleWorld, BurstsGravityAndCurvesFollowTheDefinition) {
    // The range [4, 4] has equal ends, so the second burst is exactly 4 and the totals can be
    // compared exactly.
    auto def = Parse(R"({"emitters": [{
        "bursts": [{"time": 0, "count": 10}, {"time": 0.5, "count": [4, 4]}],
        "lifetime": 2, "speed": 0, "gravity": [0, -10, 0], "size": 0.5,
        "sizeOverLife": [[0, 1], [1, 0]],
        "colorOverLife": [[0, [1, 1, 1, 1]], [1, [1, 0, 0, 0]]],
        "useTint": true, "intensity": 2 }]})");
    ASSERT_TRUE(def);
    ParticleWorld world;
    ParticleWorld::SpawnParams p;
    p.Position = {1, 5, 2};
    p.Tint = {0.5f, 1, 1, 1};
    EffectId id = world.Spawn(def, p);
    EXPECT_EQ(world.LiveParticles(), 10u); // time-0 bursts fire on spawn
    for (int i = 0; i < 60; ++i)
        world.Update(1.0f / 60.0f);
    // 60 steps make 1 s, past the burst at 0.5 s, and nothing has reached its 2 s lifetime: 10 + 4
    // = 14.
    EXPECT_EQ(world.LiveParticles(), 14u);
    std::vector<ParticleView> views;
    world.Collect(views);
    // The lowest particle belongs to the first burst: it has fallen for 1 s from y = 5 to about 0,
    // while the later ones have fallen for 0.5 s, about 1.25 units, to 3.75.
    const ParticleView* old = nullptr;
    for (auto& v : views)
        if (!old || v.Position.y < old->Position.y) old = &v;
    ASSERT_TRUE(old);
    // Fallen about g t^2 / 2 = 5 units after 1 s, half way through life: half size, half faded.
    EXPECT_NEAR(old->Position.y, 0.0f, 0.2f);
    EXPECT_NEAR(old->Size, 0.25f, 0.02f);
    // Intensity scales the colour but not the alpha, which would otherwise be 1 here.
    EXPECT_NEAR(old->Color.a, 0.5f, 0.02f);
    EXPECT_NEAR(old->Color.r, 0.5f * 1.0f * 2.0f, 0.02f); // tint x curve x intensity
    EXPECT_NEAR(old->Color.g, 0.5f * 2.0f, 0.03f);
    EXPECT_TRUE(world.IsAlive(id));
}

TEST(ParticleWorld, IdsStayHarmlessAfterTheirEffectEnds) {
    auto def = Parse(R"({"emitters": [{"bursts": [{"count": 3}], "lifetime": 0.2, "duration": 0.1}]})");
    ASSERT_TRUE(def);
    ParticleWorld world;
    EffectId a = world.Spawn(def, {});
    world.Kill(a);
    EXPECT_FALSE(world.IsAlive(a));
    EXPECT_EQ(world.LiveParticles(), 0u);
    // The slot is reused; the old id must not reach the new effect.
    EffectId b = world.Spawn(def, {});
    EXPECT_EQ(a.Index, b.Index);
    // The index is the same, so the ids must differ in some other part, and that is what lets the
    // world reject the old one.
    EXPECT_NE(a, b);
    world.SetTransform(a, {100, 0, 0}, glm::quat(1, 0, 0, 0));
    world.Stop(a);
    world.Kill(a);
    EXPECT_TRUE(world.IsAlive(b));
    // Stopping lets the particles finish; then the effect ends by itself.
    world.Stop(b);
    for (int i = 0; i < 30; ++i)
        world.Update(1.0f / 60.0f);
    // 30 steps are 0.5 s, longer than the 0.2 s the particles live.
    EXPECT_FALSE(world.IsAlive(b));
    // Bad time steps change nothing.
    EffectId c = world.Spawn(def, {});
    world.Update(std::numeric_limits<float>::quiet_NaN());
    world.Update(-1.0f);
    // The three particles come from the burst at spawn: a burst without a time fires at once.
    EXPECT_EQ(world.LiveParticles(), 3u);
    EXPECT_TRUE(world.IsAlive(c));
}

TEST(ParticleWorld, LoopingRateEmitsSteadilyUntilStopped) {
    auto def = Parse(R"({"emitters": [{"rate": 30, "loop": true, "duration": 1, "lifetime": 0.5,
                                       "bursts": [{"time": 0, "count": 2}]}]})");
    ASSERT_TRUE(def);
    ParticleWorld world;
    EffectId id = world.Spawn(def, {});
    // 180 steps are 3 s, three full cycles, so the count is taken right at a cycle boundary. The
    // tolerance covers both 15 and 15 + 2, whichever side of it rounding lands on.
    for (int i = 0; i < 180; ++i)
        world.Update(1.0f / 60.0f);
    // 30/s with half-second lives keeps about 15 alive, plus the burst of each new cycle.
    EXPECT_NEAR(static_cast<double>(world.LiveParticles()), 16.0, 3.0);
    world.Stop(id);
    for (int i = 0; i < 60; ++i)
        world.Update(1.0f / 60.0f);
    EXPECT_FALSE(world.IsAlive(id));
}

// A run that draws nothing keeps only the clocks: an effect lasts as long as a drawn one could (its
// last burst, then the longest life), a looping one until it is stopped, and no particle is made.
TEST(ParticleWorld, UnseenEffectsKeepTheirClocksWithoutParticles) {
    // The burst at 1.0 lies beyond the 0.2 duration and still counts towards the effect's length.
    // Of the lifetime range, the upper end is used.
    auto once = Parse(R"({"emitters": [{"delay": 0.5, "duration": 0.2, "lifetime": [0.3, 0.6],
                                        "bursts": [{"time": 1.0, "count": 5}]}]})");
    auto looping = Parse(R"({"emitters": [{"rate": 30, "loop": true, "duration": 1, "lifetime": 0.5}]})");
    ASSERT_TRUE(once && looping);
    ParticleWorld world;
    EffectId a = world.Spawn(once, {});
    EffectId b = world.Spawn(looping, {});
    world.UpdateUnseen(2.05f); // 0.5 delay + 1.0 last burst + 0.6 longest life = 2.1
    EXPECT_TRUE(world.IsAlive(a));
    // Brings the total to 2.15 s, just past the 2.1 s end.
    world.UpdateUnseen(0.1f);
    EXPECT_FALSE(world.IsAlive(a));
    world.UpdateUnseen(30.0f);
    EXPECT_TRUE(world.IsAlive(b));
    EXPECT_EQ(world.LiveParticles(), 0u);
    world.Stop(b);
    // One short step is enough although lifetime is 0.5: no particles exist that would have to
    // finish first.
    world.UpdateUnseen(1.0f / 60.0f);
    EXPECT_FALSE(world.IsAlive(b));
}

TEST(ParticleWorld, AMissingEffectLogsItsNameAndSpawnsNothing) {
    EffectLibrary lib(Assets());
    ParticleWorld world(&lib);
    Engine::Log::Capture log;
    EffectId id = world.Spawn("VFX/NoSuchEffect", glm::vec3(0.0f));
    EXPECT_FALSE(id.Valid());
    EXPECT_TRUE(log.Contains("VFX/NoSuchEffect"));
    EXPECT_EQ(world.LiveEffects(), 0u);
}

TEST(ParticleCurves, InterpolateBetweenKeysAndClampAtTheEnds) {
    std::vector<Keyframe<float>> keys = {{0.2f, 1.0f}, {0.6f, 3.0f}, {1.0f, 0.0f}};
    // At 0.4, halfway between the keys at 0.2 and 0.6, the value is halfway from 1 to 3, so 2.
    // Times 0 and 1.5 lie outside the keys and take the nearest key's value.
    const std::pair<float, float> table[] = {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.4f, 2.0f},
                                             {0.6f, 3.0f}, {0.8f, 1.5f}, {1.5f, 0.0f}};
    for (auto [t, want] : table)
        EXPECT_NEAR(Evaluate(keys, t, -1.0f), want, 1e-5f) << t;
    // Only an empty curve returns the fallback. The -1 passed above matches no expected value, so
    // using it by mistake would show.
    EXPECT_EQ(Evaluate(std::vector<Keyframe<float>>{}, 0.5f, 7.0f), 7.0f);
}

} // namespace
