#pragma once
// The app's sound: one audio device (silent in headless runs and when the
// machine has no output), the clip library over assets/Sounds (rendered
// clips cached under <data folder>/cache/sounds), the music player and the
// haptics service, updated once per frame on unscaled time so
// sounds and rumbles finish while the game is paused. Game code reaches them
// through AudioSystem::Current(); without a running app every call is a no-op.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/AppSystem.h"
#include "engine/haptics/Haptics.h"

#include <memory>

namespace Engine::Audio {

class AudioSystem final : public AppSystem {
public:
    const char* Name() const override { return "Audio"; }
    int Order() const override { return 50; }
    bool Start(AppHost& app) override;
    void HandleEvent(const SDL_Event& e) override;
    void EndFrame() override;
    void Shutdown() override;

    /// The running system, or nullptr.
    static AudioSystem* Current();

    AudioDevice& Device() { return *device; }
    ClipLibrary& Clips() { return *clips; }
    MusicPlayer& Music() { return *music; }
    Haptics::HapticsService& Rumble() { return *haptics; }

    /// True when nothing can be heard at all (headless and screenshot runs).
    bool IsOff() const { return off; }
    /// True when a sound played now could be heard: audio is on and the device has an output. When it
    /// is false nothing needs rendering: a sound's length (Clips().Length) is all the game needs.
    bool CanBeHeard() const { return !off && device && !device->IsSilent(); }

    /// Plays a clip by resource path ("Sounds/Shot"); an invalid voice if it is missing.
    VoiceId PlayOneShot(std::string_view clipPath, float volume = 1.0f, float pitch = 1.0f);

private:
    std::unique_ptr<AudioDevice> device;
    std::unique_ptr<ClipLibrary> clips;
    std::unique_ptr<MusicPlayer> music;
    std::unique_ptr<Haptics::HapticsService> haptics;
    float reloadTimer = 0;
    bool off = false;
};

} // namespace Engine::Audio
