#pragma once
// The one audio manager: plays one-shot and looped sounds and a single music track, honouring the
// player's sounds and music switches (kept in the saved progress). It is a component of the start
// scene and lives for the whole run; `AudioManager::Instance()` (also Global::AudioManager) is the
// live one.
//
// Playing a sound (Play): the configuration's haptic preset fires first (it follows the vibration
// switch, never the sounds switch); then, unless the clip list is empty, a sound object named after the
// configuration is created under the manager with an AudioSource holding the chosen clip, the volume and
// the pitch (1 + a draw from [-randomPitch, randomPitch]). It starts only if the sounds switch is on. A
// one-shot object is destroyed once the clip has sounded out at its pitch (length / pitch, counted in
// real time, so a slowed-down sound is never cut short and a sound started during a pause is cleaned up
// on time), whether it played or not. A looped object lives until its owner destroys it.
//
// Music: one track at a time, no cross-fade. PlayMusic replaces the current one and remembers the
// track; it runs silently while the music switch is off, and turning the switch on restarts the
// remembered track from the beginning. In creative mode the menu, gameplay and custom music are never
// started. When the manager starts it asks for the clips of the menu and gameplay music (rendering a
// music recipe takes a while; the clip library does it on its worker thread or reads it from its disk
// cache), so the level's music is ready when it begins; music that cannot be heard (headless,
// screenshots, no output, the music switch off) is never made. A sound object needs only its clip's
// length, which comes from the recipe; the clip itself is made when the sound plays and can be heard
// (AudioSource.h). Without a running app or on a silent device everything still works and nothing
// sounds. Main thread only.
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/audio/SoundConfig.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Orvane::Audio {

class AudioManager : public Engine::Component {
    ENGINE_COMPONENT(AudioManager)
public:
    ~AudioManager() override;

    /// The live manager (the newest created), or nullptr.
    static AudioManager* Instance() { return instance; }

    /// The sounds switch.
    bool IsSoundsEnabled() const;
    /// The music switch.
    bool IsMusicEnabled() const;
    /// The last music started (also while the switch is off); empty before any.
    const SoundID& LastPlayedMusic() const { return lastPlayedMusic; }
    /// The music's sound object, or nullptr.
    Engine::GameObject* CurrentMusicObject() const { return currentMusicObject.Get(); }

    /// Plays a sound once (or looped, as configured); returns its sound object or nullptr.
    Engine::GameObject* Play(const SoundID& sound);
    /// Replaces the music with `sound` (an empty id just stops it).
    void PlayMusic(const SoundID& sound);
    /// The lobby music of the general parameters (not in creative mode).
    void PlayMainMusic();
    /// The level music of the general parameters (not in creative mode).
    void PlayGameplayMusic();
    /// Any music by id, only for a valid id and not in creative mode.
    void PlayCustomMusic(const SoundID& sound);
    /// Stops the music.
    void StopMusic();
    /// Sets the sounds switch and stores it; sounds already playing go on.
    void SetSoundsEnabled(bool value);
    /// Sets the music switch and stores it, then restarts the remembered music (on) or leaves it off.
    void SetMusicEnabled(bool value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Limiter {
        std::vector<Engine::Ref<Engine::GameObject>> live;
        double lastPlay = -1.0e9;
    };

    /// The sound's object with its source set up (not started), or nullptr; fires the haptic.
    Engine::GameObject* CreateSoundObject(const SoundID& sound);
    /// True when a play of `config` now stays within its limits (and records it).
    bool PassLimits(const SoundConfig& config);
    void StopCurrentMusic();
    /// Starts the clips of the menu and gameplay music on the worker, so their first start finds them.
    void PreloadMusic();
    /// Reads the switches from the progress (once; also on first use before Start).
    void LoadData() const;
    Engine::Routine DestroyAfter(Engine::Ref<Engine::GameObject> object, float seconds);

    static AudioManager* instance;

    // The switches come from the progress when the manager starts, or at its first use if that is earlier.
    mutable bool loaded = false;
    mutable bool isSoundsEnabled = true;
    mutable bool isMusicEnabled = true;
    SoundID lastPlayedMusic;
    Engine::Ref<Engine::GameObject> currentMusicObject;
    std::unordered_map<int32_t, Limiter> limiters;
    std::unordered_set<int32_t> reportedMissing;
};

} // namespace Orvane::Audio
