#pragma once
// Every sound of the game is a named configuration in one bank (assets/DataBanks/SoundBank.json); code
// points at one with a SoundID field and plays it with SoundID::Play.
//
// A configuration lists its clips by resource path ("Sounds/BallHit"), a volume 0..1, a random pitch
// spread (each play gets pitch 1 + a uniform draw from [-randomPitch, randomPitch]), looping, whether
// the clips are used in list order (from a random first one) or at random, and a haptic preset fired
// with every play. An empty clip list makes a haptic-only effect. Two optional limits keep sounds that
// may fire many times a second (ball hits) from piling up: at most `maxInstances` sound objects of the
// configuration alive at once, and at least `minInterval` seconds (real time) between two plays; a
// play over a limit is skipped entirely (no sound object, no haptic). 0 means no limit.
//
// The bank is checked when it loads: each out-of-range value is logged with the file and the JSON path
// of the field and replaced by the nearest allowed one; a repeated id is logged (the first item wins).
// The clip cursor of sequential configurations lives in the loaded bank for the whole run and is not
// saved. Main thread only.
#include "game/audio/HapticPreset.h"
#include "game/core/DataBank.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Orvane::Audio {

class SoundConfig : public DataBanks::DataBankItem {
public:
    /// Designer name; the sound object is named after it.
    const std::string& Name() const { return name; }
    /// Clip resource paths ("Sounds/Shot"), the variants of the sound.
    const std::vector<std::string>& SoundList() const { return soundList; }
    /// Playback volume 0..1.
    float Volume() const { return volume; }
    /// Half-width of the random pitch range around 1 (0: always pitch 1).
    float RandomPitch() const { return randomPitch; }
    bool IsLooped() const { return isLooped; }
    bool Sequential() const { return sequential; }
    bool UseHaptic() const { return useHaptic; }
    EHapticPreset HapticPreset() const { return hapticPreset; }
    /// Largest number of this sound's objects alive at once (0: no limit).
    int32_t MaxInstances() const { return maxInstances; }
    /// Shortest time between two plays, in seconds of real time (0: no limit).
    float MinInterval() const { return minInterval; }

    /// The clip for one play: at random, or the next in list order (starting at a random one) for a
    /// sequential configuration. Empty for an empty list.
    std::string_view GetRandom() const;
    /// The pitch for one play: 1 + a uniform draw from [-randomPitch, randomPitch] (1 when it is 0).
    float GetPitch() const;
    /// The sequential cursor: index of the next clip, -1 before the first use.
    int32_t LastSoundIndex() const { return lastSoundIndex; }

    /// Clamps every value into its range, logging "<file>: /items/<index>/<field>: ..." for each fix.
    void Validate(std::string_view file, size_t index);

    static void Describe(Engine::Fields<SoundConfig>& f) {
        f.Base<DataBanks::DataBankItem>()
            .Field("name", &SoundConfig::name)
            .Field("soundList", &SoundConfig::soundList)
            .Field("volume", &SoundConfig::volume)
            .Field("randomPitch", &SoundConfig::randomPitch)
            .Field("isLooped", &SoundConfig::isLooped)
            .Field("sequential", &SoundConfig::sequential)
            .Field("useHaptic", &SoundConfig::useHaptic)
            .Field("hapticPreset", &SoundConfig::hapticPreset)
            .Field("maxInstances", &SoundConfig::maxInstances)
            .Field("minInterval", &SoundConfig::minInterval);
    }

private:
    std::string name;
    std::vector<std::string> soundList;
    float volume = 1.0f;
    float randomPitch = 0.0f;
    bool isLooped = false;
    bool sequential = false;
    bool useHaptic = false;
    EHapticPreset hapticPreset = EHapticPreset::None;
    int32_t maxInstances = 0;
    float minInterval = 0.0f;
    // Run-time cursor of the sequential order (the loaded bank is shared and otherwise read-only).
    mutable int32_t lastSoundIndex = -1;
};

class SoundBank : public DataBanks::DataBank<SoundBank, SoundConfig> {
public:
    ORVANE_ASSET_NAME(SoundBank)

    /// Checks every item (see SoundConfig::Validate) and reports repeated ids; `file` names the source.
    void Validate(std::string_view file);
};

/// A reference to one sound of the bank; 0 is no sound. JSON: the item's id.
class SoundID : public DataBanks::DataBankItemID<SoundBank, SoundConfig> {
public:
    using DataBankItemID::DataBankItemID;

    /// Plays the sound through the audio manager: its sound object, or nullptr (invalid id, unknown id
    /// (logged once per id), no audio manager, a haptic-only sound, or a play over the sound's limits).
    Engine::GameObject* Play() const;
};

} // namespace Orvane::Audio
