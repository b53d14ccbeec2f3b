/*
 * Plays sounds and the music track through child objects that each carry an AudioSource. Play and
 * PlayMusic both build that object with CreateSoundObject; Play alone applies the limits and
 * schedules the removal of one-shots, while PlayMusic keeps a single looped object and remembers
 * its id. The two switches are read from the saved progress once, on first use, and decide whether
 * a source is started, not whether its object is created.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/audio/AudioSource.h"
#include "game/core/Global.h"
#include "game/gameplay/CreativesParameters.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/progress/PlayerProgress.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Orvane::Audio::AudioManager);

namespace Orvane::Audio {

AudioManager* AudioManager::instance = nullptr;

AudioManager::~AudioManager() {
    // A newer manager may have taken over the pointer in Awake; the older one must not clear it.
    if (instance == this) instance = nullptr;
}

void AudioManager::Awake() {
    instance = this;
    GetGameObject().DontDestroyOnLoad();
}

void AudioManager::Start() {
    LoadData();
    PreloadMusic();
}

void AudioManager::PreloadMusic() {
    // A music recipe takes a good part of a second to render: the worker starts on both tracks now,
    // behind the loading screen, so the level's music is ready when it begins. Music that will not be
    // heard (no output, or the switch off) is not made at all.
    if (Global::CreativesParameters().CreativeMode() || !IsMusicEnabled()) return;
    Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current();
    if (!system || !system->CanBeHeard()) return;
    const GeneralParameters& general = Global::GeneralParameters();
    // Every clip in a list is requested, because CreateSoundObject picks one only when the music
    // starts. The results are ignored here.
    for (const SoundID* music : {&general.MainMusic(), &general.GameplayMusic()})
        if (const SoundConfig* config = music->Item())
            for (const std::string& clip : config->SoundList())
                system->Clips().Request(clip);
}

void AudioManager::OnDestroy() {
    StopCurrentMusic();
    if (instance == this) instance = nullptr;
}

void AudioManager::LoadData() const {
    if (loaded) return;
    loaded = true;
    Progress::PlayerProgress& progress = Global::PlayerProgress();
    isSoundsEnabled = progress.IsSoundsEnabled();
    isMusicEnabled = progress.IsMusicEnabled();
}

bool AudioManager::IsSoundsEnabled() const {
    LoadData();
    return isSoundsEnabled;
}

bool AudioManager::IsMusicEnabled() const {
    LoadData();
    return isMusicEnabled;
}

Engine::GameObject* AudioManager::Play(const SoundID& sound) {
    const SoundConfig* config = sound.Item();
    // A missing config is let through so that CreateSoundObject can report it. The limits come
    // before creation, so a refused play gives no haptic either.
    if (config && !PassLimits(*config)) return nullptr;
    Engine::GameObject* object = CreateSoundObject(sound);
    if (!object) return nullptr;
    auto* source = object->GetComponent<AudioSource>();
    source->SetLoop(config->IsLooped());
    if (IsSoundsEnabled()) source->Play();
    if (!config->IsLooped())
        StartRoutine(DestroyAfter(Engine::Ref<Engine::GameObject>(object), source->PlayDuration()));
    if (config->MaxInstances() > 0) limiters[config->ID()].live.emplace_back(object);
    return object;
}

bool AudioManager::PassLimits(const SoundConfig& config) {
    if (config.MaxInstances() <= 0 && config.MinInterval() <= 0.0f) return true;
    Limiter& limiter = limiters[config.ID()];
    const double now = Engine::Time::UnscaledTimeSinceStart();
    // lastPlay starts far in the past, so the first play passes. With MinInterval 0.1 and a play
    // at 5.00, a request at 5.05 is refused and one at 5.12 passes. A refusal leaves lastPlay
    // alone, so a steady stream of requests still gets through once the interval has passed.
    if (config.MinInterval() > 0.0f && now - limiter.lastPlay < static_cast<double>(config.MinInterval()))
        return false;
    if (config.MaxInstances() > 0) {
        // Play only adds to live, so ended sounds are cleared out here before counting. An object
        // marked for destruction still exists until the end of the frame, but no longer takes up a
        // place.
        std::erase_if(limiter.live, [](const Engine::Ref<Engine::GameObject>& ref) {
            Engine::GameObject* object = ref.Get();
            return !object || object->IsDestroying();
        });
        if (static_cast<int32_t>(limiter.live.size()) >= config.MaxInstances()) return false;
    }
    limiter.lastPlay = now;
    return true;
}

Engine::GameObject* AudioManager::CreateSoundObject(const SoundID& sound) {
    if (!sound.IsValid()) return nullptr;
    const SoundConfig* config = sound.Item();
    if (!config) {
        // Reported once per id: a hit sound with a bad id would otherwise fill the log.
        if (reportedMissing.insert(sound.ID()).second)
            Engine::Log::Warn("sound id {} not found in {}; nothing is played", sound.ID(),
                              SoundBank::ResourcePath());
        return nullptr;
    }
    // Fired before the clip checks, so a config with an empty clip list works as a haptic alone
    // and returns nullptr.
    if (config->UseHaptic()) HapticFeedback::Play(config->HapticPreset());
    if (config->SoundList().empty()) return nullptr;

    const std::string_view clipPath = config->GetRandom();
    Engine::Audio::AudioSystem* system = Engine::Audio::AudioSystem::Current();
    if (!system || clipPath.empty()) return nullptr;
    // Only the length is needed here; the clip is made when the source plays, if it can be heard.
    if (!system->Clips().Length(clipPath)) return nullptr; // a missing clip logs once

    const std::string& name =
        config->Name().empty() ? std::string("Sound ") + std::to_string(config->ID()) : config->Name();
    Engine::GameObject* object = Engine::GameObject::Create(name, &GetTransform());
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(clipPath);
    source->SetVolume(config->Volume());
    source->SetPitch(config->GetPitch());
    return object;
}

Engine::Routine AudioManager::DestroyAfter(Engine::Ref<Engine::GameObject> object, float seconds) {
    // Real time: the voice plays on while the game is paused.
    co_await Engine::Wait::SecondsUnscaled(seconds);
    // The Ref comes back empty if the object was destroyed during the wait.
    if (Engine::GameObject* alive = object.Get()) Engine::Destroy(alive);
}

void AudioManager::StopCurrentMusic() {
    if (Engine::GameObject* music = currentMusicObject.Get()) {
        // Silence it now; the object itself goes at the end of the frame.
        if (auto* source = music->GetComponent<AudioSource>()) source->Stop();
        Engine::Destroy(music);
    }
    // CurrentMusicObject gives nullptr from now on, although the object lasts until the frame
    // ends.
    currentMusicObject.Reset();
}

// Skips PassLimits, so limits in the config do not apply to music. The id is stored before the
// object is created, so it is remembered even when no object results.
void AudioManager::PlayMusic(const SoundID& sound) {
    StopCurrentMusic();
    lastPlayedMusic = SoundID::Create<SoundID>(sound.ID());
    Engine::GameObject* object = CreateSoundObject(sound);
    if (!object) return;
    auto* source = object->GetComponent<AudioSource>();
    // Music loops whatever the config says.
    source->SetLoop(true);
    if (IsMusicEnabled()) source->Play();
    currentMusicObject = object;
}

void AudioManager::PlayMainMusic() {
    if (Global::CreativesParameters().CreativeMode()) return;
    PlayMusic(Global::GeneralParameters().MainMusic());
}

void AudioManager::PlayGameplayMusic() {
    if (Global::CreativesParameters().CreativeMode()) return;
    PlayMusic(Global::GeneralParameters().GameplayMusic());
}

void AudioManager::PlayCustomMusic(const SoundID& sound) {
    // An invalid id leaves the current track playing here, whereas PlayMusic would stop it.
    if (Global::CreativesParameters().CreativeMode() || !sound.IsValid()) return;
    PlayMusic(sound);
}

void AudioManager::StopMusic() {
    StopCurrentMusic();
}

void AudioManager::SetSoundsEnabled(bool value) {
    LoadData();
    isSoundsEnabled = value;
    Global::PlayerProgress().SetSoundEnabled(value);
}

void AudioManager::SetMusicEnabled(bool value) {
    LoadData();
    StopCurrentMusic();
    isMusicEnabled = value;
    Global::PlayerProgress().SetMusicEnabled(value);
    // The flag must already be set, since PlayMusic reads it to decide whether to start. A copy of
    // the id is passed because PlayMusic assigns lastPlayedMusic while still using its argument.
    if (isMusicEnabled && lastPlayedMusic.IsValid())
        PlayMusic(SoundID::Create<SoundID>(lastPlayedMusic.ID()));
}

} // namespace Orvane::Audio
