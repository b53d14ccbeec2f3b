// The audio manager: switches, music, clip choice, limits, lifetimes, haptics and bad data.
#include "AudioFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "game/audio/HapticPreset.h"
#include "game/audio/SoundConfig.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/progress/PlayerProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace Orvane;
using namespace Orvane::Audio;

namespace {

// Adds a look at the saved progress, so a test can tell what was stored from what is only held in
// memory.
class AudioManagerTest : public AudioTest {
protected:
    static Engine::Json Stored() {
        auto json = Engine::ParseJson(StoredProgress(), "Progress");
        // Missing or unreadable progress gives a null value. Looking up a key in it gives null
        // too, so the comparison fails cleanly instead of throwing.
        return json ? *json : Engine::Json();
    }
};

TEST_F(AudioManagerTest, TheSwitchesComeFromTheProgressAndAreStoredWhenSet) {
    // Both switches are set before the first frame, because the manager reads them when it starts.
    Global::PlayerProgress().SetSoundEnabled(false);
    Global::PlayerProgress().SetMusicEnabled(false);
    Step(); // the manager starts and reads them
    EXPECT_FALSE(manager->IsSoundsEnabled());
    EXPECT_FALSE(manager->IsMusicEnabled());

    manager->SetSoundsEnabled(true);
    EXPECT_TRUE(manager->IsSoundsEnabled());
    // Read back with no frame or explicit save in between: the setter stores at once. The next
    // line shows that it leaves the other switch alone.
    EXPECT_EQ(Stored()["isSoundsEnabled"], true);
    EXPECT_EQ(Stored()["isMusicEnabled"], false);
    manager->SetMusicEnabled(true);
    EXPECT_EQ(Stored()["isMusicEnabled"], true);
    manager->SetSoundsEnabled(false);
    EXPECT_EQ(Stored()["isSoundsEnabled"], false);
    EXPECT_FALSE(Global::PlayerProgress().IsSoundsEnabled());
}

TEST_F(AudioManagerTest, WithSoundsOffASoundIsMadeButSilentAndStillGoesAwayAndStillVibrates) {
    Global::PlayerProgress().SetVibrationEnabled(true);
    manager->SetSoundsEnabled(false);
    // Held through a Ref, which turns false once the object is destroyed. A raw pointer could not
    // show that the sound went away.
    Engine::Ref<Engine::GameObject> click = Id(Click).Play();
    ASSERT_TRUE(click);
    EXPECT_EQ(click->Name(), "Click");
    EXPECT_EQ(click->GetTransform().Parent(), &manager->GetTransform());
    EXPECT_FALSE(SourceOf(click.Get())->IsPlaying());
    // The sound switch silences the source only; vibration has its own switch and still fires.
    EXPECT_EQ(HapticFeedback::FiredCount(), 1);
    EXPECT_EQ(HapticFeedback::LastFired(), EHapticPreset::LightImpact);

    // A sound already playing is not touched by the switch.
    manager->SetSoundsEnabled(true);
    Engine::Ref<Engine::GameObject> loop = Id(Loop).Play();
    manager->SetSoundsEnabled(false);
    EXPECT_TRUE(SourceOf(loop.Get())->IsPlaying());

    // Ten frames are about 0.17 seconds, well past the click's length. The silent click must go
    // like a heard one, while the looped sound stays.
    Step(10); // ButtonClick is 0.05 s
    EXPECT_FALSE(click);
    EXPECT_TRUE(loop);
}

TEST_F(AudioManagerTest, VibrationFollowsTheProgressSwitch) {
    Progress::PlayerProgress& progress = Global::PlayerProgress();
    progress.Initialize(); // a first start: vibration off
    EXPECT_FALSE(HapticFeedback::IsEnabled());
    Id(Buzz).Play();
    Extensions::Play(EHapticPreset::HeavyImpact);
    // Both ways to vibrate, through a sound and directly, are held back by the same switch.
    EXPECT_EQ(HapticFeedback::FiredCount(), 0);

    progress.SetVibrationEnabled(true);
    EXPECT_TRUE(HapticFeedback::IsEnabled());
    EXPECT_EQ(Stored()["isVibrationEnabled"], true);
    // A haptic-only sound vibrates and makes no object.
    EXPECT_EQ(Id(Buzz).Play(), nullptr);
    EXPECT_EQ(HapticFeedback::LastFired(), EHapticPreset::Success);
    Extensions::Play(EHapticPreset::HeavyImpact);
    // One from the sound and one from the direct call; the two refused earlier were never counted.
    EXPECT_EQ(HapticFeedback::FiredCount(), 2);
    EXPECT_EQ(LiveSoundObjects(), 0);

    // Start-up applies the stored switch to the service.
    HapticFeedback::SetEnabled(false);
    // This time there is a stored value, so Initialize turns the service back on from it instead
    // of applying the first-start default.
    progress.Initialize();
    EXPECT_TRUE(HapticFeedback::IsEnabled());
    progress.SetVibrationEnabled(false);
    EXPECT_FALSE(HapticFeedback::IsEnabled());
    EXPECT_EQ(Stored()["isVibrationEnabled"], false);
}

TEST_F(AudioManagerTest, MenuAndGameplayMusicReplaceEachOther) {
    Step();
    manager->PlayMainMusic();
    Engine::Ref<Engine::GameObject> menu = manager->CurrentMusicObject();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->Name(), "Menu");
    EXPECT_TRUE(SourceOf(menu.Get())->Loop());
    EXPECT_TRUE(SourceOf(menu.Get())->IsPlaying());
    EXPECT_FLOAT_EQ(SourceOf(menu.Get())->Volume(), 0.5f);
    Step(120); // far past the clip's length: music loops
    // A raw pointer on purpose: the replaced object lives until the frame ends, so its source can
    // still be read right after the change. It must not be used after the next Step.
    Orvane::Audio::AudioSource* menuSource = SourceOf(menu.Get());
    EXPECT_TRUE(menuSource->IsPlaying());

    manager->PlayGameplayMusic();
    Engine::Ref<Engine::GameObject> gameplay = manager->CurrentMusicObject();
    ASSERT_TRUE(gameplay);
    EXPECT_EQ(gameplay->Name(), "Gameplay");
    EXPECT_EQ(manager->LastPlayedMusic().ID(), Gameplay);
    EXPECT_FALSE(menuSource->IsPlaying()); // cut at once, no cross-fade (the object goes at the frame's end)
    Step();
    EXPECT_FALSE(menu);

    // Stopping clears the current music at once, but the object itself goes only with the
    // following frame.
    manager->StopMusic();
    EXPECT_EQ(manager->CurrentMusicObject(), nullptr);
    Step();
    EXPECT_FALSE(gameplay);
    EXPECT_EQ(LiveSoundObjects(), 0);
}

TEST_F(AudioManagerTest, MusicStartedWhileSwitchedOffRunsSilentlyAndRestartsWhenSwitchedOn) {
    Step();
    manager->PlayMainMusic();
    manager->SetMusicEnabled(false);
    // Switching music off drops the music object instead of muting it.
    EXPECT_EQ(manager->CurrentMusicObject(), nullptr);

    // While switched off, a request still makes a silent object and becomes the last played music.
    // That is how the manager knows what to start later.
    manager->PlayGameplayMusic();
    Engine::GameObject* silent = manager->CurrentMusicObject();
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(SourceOf(silent)->IsPlaying());
    EXPECT_EQ(manager->LastPlayedMusic().ID(), Gameplay);

    manager->SetMusicEnabled(true);
    Engine::GameObject* playing = manager->CurrentMusicObject();
    ASSERT_NE(playing, nullptr);
    // A new object is made for the restart. The old address is only compared, never read through.
    EXPECT_NE(playing, silent);
    EXPECT_EQ(playing->Name(), "Gameplay");
    EXPECT_TRUE(SourceOf(playing)->IsPlaying());
    Step();
    // After one frame the silent object is gone, so the restart leaves no second music object
    // behind.
    EXPECT_EQ(LiveSoundObjects(), 1);
}

TEST_F(AudioManagerTest, CreativeModeStartsNoMusicButStillPlaysSounds) {
    // Replaces the file written by SetUp and must come before the parameters are first read, hence
    // before the first Step.
    WriteAsset("Parameters/CreativesParameters.json", R"({"creativeMode": true})");
    Step();
    manager->PlayMainMusic();
    manager->PlayGameplayMusic();
    manager->PlayCustomMusic(Id(Menu));
    EXPECT_EQ(manager->CurrentMusicObject(), nullptr);
    // A refused request is not remembered either, so there is no last music to restart later.
    EXPECT_FALSE(manager->LastPlayedMusic().IsValid());
    EXPECT_NE(Id(Click).Play(), nullptr);
}

TEST_F(AudioManagerTest, CustomMusicNeedsAValidId) {
    Step();
    manager->PlayMainMusic();
    // A default-made id is invalid: the request is ignored and the menu music goes on, instead of
    // being stopped with nothing in its place.
    manager->PlayCustomMusic(Orvane::Audio::SoundID());
    ASSERT_NE(manager->CurrentMusicObject(), nullptr);
    EXPECT_EQ(manager->CurrentMusicObject()->Name(), "Menu");
    manager->PlayCustomMusic(Id(Gameplay));
    EXPECT_EQ(manager->CurrentMusicObject()->Name(), "Gameplay");
}

TEST_F(AudioManagerTest, ClipsAndPitchesVaryWithinTheirRanges) {
    // A fixed seed makes the 300 draws the same on every run, so the checks on the extremes can't
    // fail by chance now and then.
    Engine::Random::InitState(7);
    const SoundConfig* hit = Global::SoundBank()->GetItem(Hit);
    ASSERT_NE(hit, nullptr);
    std::set<std::string> clips;
    // Both start outside the possible range, so the first pitch drawn replaces them.
    float low = 2.0f, high = 0.0f;
    for (int i = 0; i < 300; ++i) {
        clips.insert(std::string(hit->GetRandom()));
        const float pitch = hit->GetPitch();
        low = std::min(low, pitch), high = std::max(high, pitch);
    }
    EXPECT_EQ(clips.size(), 3u);
    // A spread of 0.1 around 1 gives 0.9 to 1.1. The two looser checks that follow make sure the
    // draws come near both ends, which a constant pitch of 1 would not.
    EXPECT_GE(low, 0.9f);
    EXPECT_LE(high, 1.1f);
    EXPECT_LT(low, 0.93f);
    EXPECT_GT(high, 1.07f);
    EXPECT_FLOAT_EQ(Global::SoundBank()->GetItem(Click)->GetPitch(), 1.0f); // no spread: pitch 1

    // A played sound carries its config's volume and a pitch in range.
    Orvane::Audio::AudioSource* source = SourceOf(Id(Hit).Play());
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
    EXPECT_GE(source->Pitch(), 0.9f);
    EXPECT_LE(source->Pitch(), 1.1f);
}

TEST_F(AudioManagerTest, ASequentialSoundWalksItsClipsInOrderFromARandomStart) {
    const SoundConfig* sequence = Global::SoundBank()->GetItem(Sequence);
    ASSERT_NE(sequence, nullptr);
    // -1 means that no clip has been picked yet; the first pick chooses the start at random.
    EXPECT_EQ(sequence->LastSoundIndex(), -1);
    const auto& list = sequence->SoundList();
    auto indexOf = [&](std::string_view clip) {
        // An unknown clip gives the list's size, 3, which the check on the start index rejects.
        return static_cast<int>(std::find(list.begin(), list.end(), clip) - list.begin());
    };
    const int start = indexOf(sequence->GetRandom());
    ASSERT_LT(start, 3);
    // Four steps over three clips force a wrap: from a start of 2 the indices are 0, 1, 2, 0.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(indexOf(sequence->GetRandom()), (start + k) % 3) << k;

    // Playing uses the same cursor.
    const int next = sequence->LastSoundIndex();
    Engine::GameObject* played = Id(Sequence).Play();
    ASSERT_NE(played, nullptr);
    // The index was read before playing and is the clip that Play then used, so the stored number
    // points at the coming clip, not at the one picked last.
    EXPECT_EQ(SourceOf(played)->ClipPath(), list[static_cast<size_t>(next)]);
}

TEST_F(AudioManagerTest, LimitsKeepRapidSoundsFromPilingUp) {
    Step();
    // At most two hit objects alive at once.
    Engine::Ref<Engine::GameObject> first = Id(Hit).Play();
    Engine::Ref<Engine::GameObject> second = Id(Hit).Play();
    ASSERT_TRUE(first && second);
    // The bank allows two instances of this sound, so the third request makes no object.
    EXPECT_EQ(Id(Hit).Play(), nullptr);
    EXPECT_EQ(LiveSoundObjects(), 2);
    // This destroy takes effect at the end of the frame, yet the limit must already ignore the
    // object, or the next play would be refused.
    Engine::Destroy(first.Get());
    EXPECT_EQ(Id(Hit).Play() != nullptr, true); // a slot freed by a destroy counts at once
    Step(20);                                   // hits last under 0.08 s
    EXPECT_EQ(LiveSoundObjects(), 0);
    EXPECT_NE(Id(Hit).Play(), nullptr);

    // At least 0.1 s between two plays, counted in real time even while paused.
    Engine::Time::SetTimeScale(0.0f);
    EXPECT_NE(Id(Rapid).Play(), nullptr);
    EXPECT_EQ(Id(Rapid).Play(), nullptr);
    // Three frames are 0.05 seconds, still inside the interval of 0.1.
    Step(3);
    EXPECT_EQ(Id(Rapid).Play(), nullptr);
    // Eight frames since the accepted play are about 0.13 seconds. The refused try must not
    // restart the wait: counted from there, only 0.083 seconds would have passed and this play
    // would be refused too.
    Step(5);
    EXPECT_NE(Id(Rapid).Play(), nullptr);
}

TEST_F(AudioManagerTest, ASlowedDownSoundLivesForItsWholeSlowerLength) {
    // The slowest pitch the spread gives; the object must last clip length / pitch, not clip length,
    // and the count is real time, so a pause does not keep it alive.
    Engine::Time::SetTimeScale(0.0f);
    Engine::Random::InitState(3);
    Engine::Ref<Engine::GameObject> slow;
    // A spread of 0.5 gives pitches from 0.5 to 1.5, and below 0.55 is a rare draw. The loop tries
    // up to 500 times, removing each unsuitable sound at once so they do not pile up.
    for (int i = 0; i < 500 && !slow; ++i) {
        Engine::GameObject* object = Id(Slow).Play();
        ASSERT_NE(object, nullptr);
        if (SourceOf(object)->Pitch() < 0.55f)
            slow = object;
        else
            Engine::DestroyImmediate(object);
    }
    ASSERT_TRUE(slow);
    Orvane::Audio::AudioSource* source = SourceOf(slow.Get());
    const float pitch = source->Pitch();
    const float length = source->ClipLength();
    ASSERT_GT(length, 0.0f);
    EXPECT_EQ(source->Clip(), nullptr) << "nothing is heard in a headless run: nothing is rendered";
    EXPECT_NEAR(source->PlayDuration(), length / pitch, 1e-5f);
    // Follows from the chosen pitch: 1 / 0.55 is about 1.82.
    EXPECT_GT(source->PlayDuration(), 1.8f * length);

    // The expected life in frames. For a clip of 0.5 seconds at pitch 0.5 it is 60: the steps
    // below then check at frames 32 and 58 that the object lives, and at 64 that it is gone. The
    // margins of two frames before and four after absorb rounding.
    const int lifeFrames = static_cast<int>(std::floor(length / pitch * 60.0f));
    Step(static_cast<int>(length * 60.0f) + 2); // past the clip's length at pitch 1
    ASSERT_TRUE(slow);
    EXPECT_TRUE(source->IsPlaying());
    Step(lifeFrames - static_cast<int>(length * 60.0f) - 4);
    EXPECT_TRUE(slow);
    Step(6);
    EXPECT_FALSE(slow);
}

TEST_F(AudioManagerTest, ALoopedSoundLivesUntilItsOwnerDestroysIt) {
    Engine::Ref<Engine::GameObject> loop = Id(Loop).Play();
    ASSERT_TRUE(loop);
    // Two seconds, many times the length of this clip, so only looping can keep it playing.
    Step(120);
    ASSERT_TRUE(loop);
    EXPECT_TRUE(SourceOf(loop.Get())->IsPlaying());
    Engine::Destroy(loop.Get());
    Step();
    EXPECT_FALSE(loop);
}

TEST_F(AudioManagerTest, AnEmptyOrMissingSoundIdDoesNothingAndAMissingOneIsReportedOnce) {
    Engine::Log::Capture log;
    // An empty id means no sound was chosen and stays quiet. An id that is set but absent from the
    // bank is a data error and is logged.
    EXPECT_EQ(Orvane::Audio::SoundID().Play(), nullptr);
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(Id(99).Play(), nullptr);
    EXPECT_EQ(Id(99).Play(), nullptr);
    manager->PlayMusic(Id(98));
    // Two plays of the same missing id give a single line, and a different id still gets its own.
    EXPECT_EQ(log.Count("sound id 99 not found in DataBanks/SoundBank"), 1);
    EXPECT_EQ(log.Count("sound id 98 not found"), 1);
    EXPECT_EQ(manager->CurrentMusicObject(), nullptr);
    EXPECT_EQ(LiveSoundObjects(), 0);

    // Without a manager nothing plays and nothing breaks.
    Engine::DestroyImmediate(&manager->GetGameObject());
    // The fixture's own pointer is stale from here on, so the test asks Global, which has to
    // notice that the manager is gone.
    EXPECT_EQ(Global::AudioManager(), nullptr);
    EXPECT_EQ(Id(Click).Play(), nullptr);
}

TEST_F(AudioManagerTest, HeadlessRunsAreSilentAndSoundsStillKeepTime) {
    Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->Device().IsSilent());
    Engine::Log::Capture log;
    Step();
    manager->PlayMainMusic();
    Engine::Ref<Engine::GameObject> hit = Id(Hit).Play();
    ASSERT_TRUE(hit);
    EXPECT_TRUE(SourceOf(hit.Get())->IsPlaying());
    EXPECT_TRUE(SourceOf(manager->CurrentMusicObject())->IsPlaying());
    // Half a second is well past the hit's length: a silent device must not keep sounds alive
    // forever.
    Step(30);
    EXPECT_FALSE(hit);
    // The log must be completely empty, so running without a sound device is not treated as a
    // problem.
    for (const std::string& line : log.Lines())
        ADD_FAILURE() << line;
}

TEST_F(AudioManagerTest, ABrokenBankIsReportedFieldByFieldAndPlaysSafely) {
    // Written over the bank from SetUp before anything has asked for it; a bank that was already
    // loaded would hide these errors.
    WriteAsset("DataBanks/SoundBank.json", R"({"items": [
        {"id": 1, "name": "Loud", "soundList": ["Sounds/ButtonClick"], "volume": 1.5, "randomPitch": -1},
        {"id": 1, "name": "Twin", "soundList": ["Sounds/BallHit"]},
        {"id": 2, "name": "Lost", "soundList": ["Sounds/NoSuchSound"], "maxInstances": -3,
         "hapticPreset": "wobble"},
        {"id": 3, "name": "Odd", "soundList": ["Sounds/ButtonClick"], "volume": "high"}
    ]})");
    // Opened before the bank is first requested, because the complaints are made while it loads.
    Engine::Log::Capture log;
    const SoundBank* bank = Global::SoundBank();
    ASSERT_NE(bank, nullptr);
    // A value out of range is pulled back to the nearest limit, and the sound stays usable: the
    // checks on the played sound find volume 1.
    EXPECT_TRUE(log.Contains("SoundBank.json: /items/0/volume: 1.5 is outside 0..1; using 1"));
    EXPECT_TRUE(log.Contains("SoundBank.json: /items/0/randomPitch: -1 is outside"));
    EXPECT_TRUE(log.Contains("SoundBank.json: /items/1/id: id 1 is used by an earlier item"));
    EXPECT_TRUE(log.Contains("SoundBank.json: /items/2/maxInstances: -3 is negative"));
    EXPECT_TRUE(log.Contains("SoundBank.json: /items/2/hapticPreset: unknown name \"wobble\""));
    EXPECT_TRUE(log.Contains("SoundBank.json: /items/3/volume"));

    Orvane::Audio::AudioSource* loud = SourceOf(Id(1).Play());
    ASSERT_NE(loud, nullptr);
    EXPECT_EQ(loud->GetGameObject().Name(), "Loud"); // the first item with the id wins
    EXPECT_FLOAT_EQ(loud->Volume(), 1.0f);
    // The negative spread is treated as none, so the pitch is exactly 1.
    EXPECT_FLOAT_EQ(loud->Pitch(), 1.0f);
    EXPECT_EQ(Id(2).Play(), nullptr); // the missing clip is logged by the clip library
    EXPECT_TRUE(log.Contains("Sounds/NoSuchSound"));
    // A volume that is not a number falls back to the default of 1, and the rest of the item still
    // loads.
    EXPECT_FLOAT_EQ(SourceOf(Id(3).Play())->Volume(), 1.0f);
}

} // namespace
