/*
 * Picks the clip and pitch for one play of a sound, repairs configured values and passes a play
 * request on to the audio manager. SoundBank::Validate runs the check of each item and then looks
 * for repeated ids across the bank. The picking methods rely on the ranges that check leaves
 * behind. A sequential configuration changes its cursor on each pick, so asking for a clip is not
 * a free query.
 */
#include "game/audio/SoundConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/audio/AudioManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Orvane::Audio {
namespace {

// Largest pitch spread: 1 - 0.95 stays above the engine's lowest pitch and is already far off key.
constexpr float MaxRandomPitch = 0.95f;

void Complain(std::string_view file, size_t index, std::string_view field, std::string_view what) {
    Engine::Log::Warn("{}: /items/{}/{}: {}", file, index, field, what);
}

} // namespace

// The result is a view into soundList, not a copy, so it must not outlive the configuration or a
// change of the list.
std::string_view SoundConfig::GetRandom() const {
    if (soundList.empty()) return {};
    const int count = static_cast<int>(soundList.size());
    // The same uniform pick as Extensions::GetRandom, by index so no copy of the path is made.
    if (!sequential) return soundList[static_cast<size_t>(Engine::Random::Range(0, count))];
    // Walk the list in order from a random first clip; the list never changes at run time, but a
    // cursor left out of range (never by this code) restarts cleanly.
    if (lastSoundIndex < 0 || lastSoundIndex >= count) lastSoundIndex = Engine::Random::Range(0, count);
    const std::string& clip = soundList[static_cast<size_t>(lastSoundIndex)];
    // The cursor names the next clip, not the one just returned. With 3 clips and a first draw of
    // 2 the plays use 2, 0, 1, 2.
    lastSoundIndex = (lastSoundIndex + 1) % count;
    return clip;
}

float SoundConfig::GetPitch() const {
    // Written as a negation so that NaN also gives pitch 1. A spread of 0.1 draws from 0.9 to 1.1.
    if (!(randomPitch > 0.0f)) return 1.0f;
    return 1.0f + Engine::Random::Range(-randomPitch, randomPitch);
}

void SoundConfig::Validate(std::string_view file, size_t index) {
    // A bad id is reported but kept, since no other number could be chosen for it.
    if (id <= 0)
        Complain(file, index, "id", fmt::format("{} is not a positive id; no SoundID can reach it", id));
    if (!std::isfinite(volume) || volume < 0.0f || volume > 1.0f) {
        // Finiteness is tested first because clamp would let NaN through. A volume of 1.5 becomes
        // 1, and NaN or infinity becomes full volume.
        const float fixed = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
        Complain(file, index, "volume", fmt::format("{} is outside 0..1; using {}", volume, fixed));
        volume = fixed;
    }
    if (!std::isfinite(randomPitch) || randomPitch < 0.0f || randomPitch > MaxRandomPitch) {
        const float fixed = std::isfinite(randomPitch) ? std::clamp(randomPitch, 0.0f, MaxRandomPitch) : 0.0f;
        Complain(file, index, "randomPitch",
                 fmt::format("{} is outside 0..{}; using {}", randomPitch, MaxRandomPitch, fixed));
        randomPitch = fixed;
    }
    if (maxInstances < 0) {
        Complain(file, index, "maxInstances",
                 fmt::format("{} is negative; using 0 (no limit)", maxInstances));
        maxInstances = 0;
    }
    if (!std::isfinite(minInterval) || minInterval < 0.0f) {
        Complain(file, index, "minInterval",
                 fmt::format("{} is not a time; using 0 (no limit)", minInterval));
        minInterval = 0.0f;
    }
    // Empty paths stay in the list, so they still take their turn or their share of the random
    // picks.
    for (size_t k = 0; k < soundList.size(); ++k)
        if (soundList[k].empty())
            Complain(file, index, "soundList/" + std::to_string(k),
                     "empty clip path; that variant is silent");
    if (soundList.empty() && !useHaptic)
        Complain(file, index, "soundList", "no clips and no haptic: the sound does nothing");
}

void SoundBank::Validate(std::string_view file) {
    std::unordered_set<int32_t> seen;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].Validate(file, i);
        // Ids of 0 or below were already reported by the item's own check and stay out of the set,
        // so two items with id 0 are not also called duplicates.
        if (items[i].ID() > 0 && !seen.insert(items[i].ID()).second)
            Complain(
                file, i, "id",
                fmt::format("id {} is used by an earlier item; this one is never played", items[i].ID()));
    }
}

Engine::GameObject* SoundID::Play() const {
    if (!IsValid()) return nullptr;
    AudioManager* manager = AudioManager::Instance();
    if (!manager) {
        Engine::Log::Debug("sound {}: no audio manager, not played", ID());
        return nullptr;
    }
    return manager->Play(*this);
}

} // namespace Orvane::Audio
