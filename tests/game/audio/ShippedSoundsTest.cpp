// The sound bank and the sound choices the game ships: every id resolves, every clip loads, and the
// sounds heard many times a second are kept from tiring the ear.
#include "support/GameTest.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/audio/SoundConfig.h"
#include "game/core/Global.h"
#include "game/gameplay/GeneralParameters.h"

#include <gtest/gtest.h>

#include <set>

using namespace Orvane;
using namespace Orvane::Audio;

namespace {

class ShippedSounds : public Testing::GameTest {};

TEST_F(ShippedSounds, TheBankLoadsCleanAndEveryClipOfItLoads) {
    Engine::Log::Capture log;
    const SoundBank* bank = Global::SoundBank();
    ASSERT_NE(bank, nullptr);
    ASSERT_FALSE(bank->Items().empty());
    std::set<int32_t> ids;
    std::set<std::string> names;
    auto* system = Engine::Audio::AudioSystem::Current();
    ASSERT_NE(system, nullptr);
    for (const SoundConfig& sound : bank->Items()) {
        SCOPED_TRACE(sound.Name());
        EXPECT_GT(sound.ID(), 0);
        EXPECT_TRUE(ids.insert(sound.ID()).second);
        EXPECT_TRUE(names.insert(sound.Name()).second);
        EXPECT_FALSE(sound.SoundList().empty());
        EXPECT_GT(sound.Volume(), 0.0f);
        EXPECT_EQ(sound.UseHaptic(), sound.HapticPreset() != EHapticPreset::None);
        for (const std::string& clip : sound.SoundList()) {
            Engine::Audio::ClipPtr loaded = system->Clips().Load(clip);
            ASSERT_TRUE(loaded) << clip;
            // One-shots are short; looped sounds are the music.
            if (!sound.IsLooped()) {
                EXPECT_LE(loaded->LengthSeconds(), 3.0f) << clip;
            }
        }
    }
    for (const std::string& line : log.Lines())
        ADD_FAILURE() << line;
}

TEST_F(ShippedSounds, EverySoundOfTheGeneralParametersIsInTheBank) {
    const GeneralParameters& general = Global::GeneralParameters();
    const SoundBank* bank = Global::SoundBank();
    ASSERT_NE(bank, nullptr);
    // Every field named ...Sound or ...Music, so a field added later is checked too.
    const Engine::Json fields = Engine::WriteValue(general);
    int sounds = 0;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        const bool music = key.ends_with("Music");
        if (!music && !key.ends_with("Sound")) continue;
        ++sounds;
        const SoundConfig* item = bank->GetItem(it.value().get<int32_t>());
        ASSERT_NE(item, nullptr) << key;
        EXPECT_EQ(item->IsLooped(), music) << key;
    }
    EXPECT_EQ(sounds, 20);
    EXPECT_NE(general.ButtonClickHapticPreset(), EHapticPreset::None);
    EXPECT_NE(general.MainMusic().ID(), general.GameplayMusic().ID());

    // Heard many times a second: varied and limited.
    for (const SoundID* rapid : {&general.HitSound(), &general.DestroySound(), &general.DestroyBallSound()}) {
        const SoundConfig* item = rapid->Item();
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->Name());
        EXPECT_GT(item->RandomPitch(), 0.0f);
        EXPECT_GT(item->MaxInstances(), 0);
        EXPECT_GT(item->MinInterval(), 0.0f);
    }
    EXPECT_GE(general.HitSound().Item()->SoundList().size(), 3u);
}

} // namespace
