// Walks every sound the game ships in assets/Sounds and checks it by the numbers: it loads without a
// complaint, sounds, does not clip, carries no DC, ends quietly, and loops join without a click.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

using namespace Engine::Audio;

namespace {
const std::filesystem::path Assets = ORVANE_DEFAULT_ASSETS_DIR;
}

TEST(SoundBank, TheGameFindsEverySoundItNeeds) {
    ClipLibrary library(Assets);
    const auto all = library.List();
    for (const char* name :
         {"ButtonClick", "Shot",     "BallHit", "CubeDestroy", "Explosion", "Coins",     "CoinFly",
          "CoinCollect", "Purchase", "Merge",   "Win",         "Lose",      "Warning",   "PerkCube",
          "PerkChoose",  "Error",    "Refused", "Whoosh",      "Damage",    "MusicMenu", "MusicGameplay"})
        EXPECT_NE(std::find(all.begin(), all.end(), std::string("Sounds/") + name), all.end()) << name;
}

TEST(SoundBank, EverySoundLoadsCleanAndMeasuresWell) {
    ClipLibrary library(Assets);
    const auto all = library.List();
    ASSERT_FALSE(all.empty());
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        Engine::Log::Capture log;
        ClipPtr clip = library.Load(name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front(); // not even an unknown-field warning

        const ClipStats st = Analyze(*clip);
        EXPECT_EQ(st.ClippedSamples, 0);
        EXPECT_LE(st.PeakDb, -0.5f);
        EXPECT_GE(st.PeakDb, -12.0f);
        EXPECT_GT(st.RmsDb, -30.0f); // clearly audible
        EXPECT_LT(st.DcOffset, 0.002f);

        // The recipe says how long the clip must be.
        const auto file = Assets / (name + ".json");
        if (!std::filesystem::exists(file)) continue;
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto recipe = Synth::ParseRecipeText(text, file.string());
        ASSERT_TRUE(recipe);
        if (recipe->Loop) {
            EXPECT_NEAR(clip->LengthSeconds(), recipe->Length, 1.0 / DefaultSampleRate);
            EXPECT_GE(clip->LengthSeconds(), 16.0f);
            EXPECT_LE(clip->LengthSeconds(), 30.0f);
            EXPECT_EQ(clip->Channels(), 2);
            // Across the seam the signal moves no more than it does anywhere inside.
            EXPECT_LE(st.SeamStep, st.MaxInnerStep);
        } else {
            EXPECT_LE(clip->LengthSeconds(), recipe->Length + 1e-3);
            double lastStart = 0.0;
            for (const auto& n : recipe->Notes)
                lastStart = std::max(lastStart, n.Start);
            EXPECT_GT(clip->LengthSeconds(), lastStart); // trimming kept every note
            EXPECT_LE(clip->LengthSeconds(), 3.0f);
            EXPECT_LT(st.TailLevel, 0.03f); // ends quietly, no click at the end
        }
    }
}

TEST(SoundBank, RapidSoundsAreShort) {
    // Played many times a second: a long tail would pile up voices and tire the ear.
    ClipLibrary library(Assets);
    for (const char* name : {"Sounds/BallHit", "Sounds/CoinFly", "Sounds/ButtonClick"}) {
        ClipPtr clip = library.Load(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_LE(clip->LengthSeconds(), 0.12f) << name;
    }
}
