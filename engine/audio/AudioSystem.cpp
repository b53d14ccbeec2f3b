/*
 * Runs the app's sound from start to shutdown. A factory is registered with AppSystems; Start then
 * builds the device, clip library, music and haptics and publishes the instance for Current,
 * EndFrame advances them on unscaled time, and Shutdown takes them down again.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace Engine::Audio {
namespace {

AudioSystem* gCurrent = nullptr;
const bool kRegistered = AppSystems::Register([] { return std::make_unique<AudioSystem>(); });

} // namespace

bool AudioSystem::Start(AppHost& app) {
    // Headless and screenshot runs make no sound.
    bool headless = app.IsHeadless() || app.TakesScreenshot();
    off = headless;
    device = std::make_unique<AudioDevice>(
        AudioDeviceSettings{headless ? AudioBackend::Off : AudioBackend::System, 32});
    clips = std::make_unique<ClipLibrary>(Application::AssetsDir(), app.CacheFolder() / "sounds");
    music = std::make_unique<MusicPlayer>(*device);
    haptics = std::make_unique<Haptics::HapticsService>(Haptics::HapticsSettings{headless});
    haptics->SetDebugLogging(Application::IsDebug());
    gCurrent = this;
    return true;
}

void AudioSystem::HandleEvent(const SDL_Event& e) {
    if (haptics) haptics->HandleEvent(e);
}

void AudioSystem::EndFrame() {
    float dt = Time::UnscaledDeltaTime();
    device->Update(dt);
    music->Update(dt);
    haptics->Update(dt);
    // Designers hear their edits without restarting a debug session.
    if (Application::IsDebug()) {
        reloadTimer += dt;
        if (reloadTimer > 1.0f) {
            reloadTimer = 0;
            clips->ReloadChanged();
        }
    }
}

void AudioSystem::Shutdown() {
    // The null checks let Shutdown run when Start has not, or a second time.
    if (music) music->Stop();
    if (device) device->StopAll();
    // The music player was built on the device, so it is destroyed first.
    music.reset();
    haptics.reset();
    clips.reset();
    device.reset();
    // Leaves the pointer alone if another instance has taken over since.
    if (gCurrent == this) gCurrent = nullptr;
}

AudioSystem* AudioSystem::Current() {
    return gCurrent;
}

// Needs a completed Start, as clips and device are used without a check.
VoiceId AudioSystem::PlayOneShot(std::string_view clipPath, float volume, float pitch) {
    ClipPtr clip = clips->Load(clipPath);
    if (!clip) return {};
    return device->Play(clip, PlayOptions{volume, pitch, false});
}

} // namespace Engine::Audio
