/*
 * Plays clips through a fixed pool of OpenAL sources, or keeps the same voices going by time alone
 * when there is no OpenAL output. The constructor sizes the pool and opens the backend. Play picks
 * a slot, attaches a cached buffer and returns the slot index with a generation; later calls go
 * through Find, which turns away handles whose generation has moved on. Both modes share the
 * slots, so Close can take OpenAL away in mid-play and Update carries the voices on. Update has to
 * run regularly to release finished voices and free the buffers of dead clips.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"

namespace Engine::Audio {
namespace {

constexpr float DisconnectCheckSeconds = 1.0f;
constexpr float BufferSweepSeconds = 2.0f;

// One voice of the pool. Its index in Impl::slots is the Slot of the handle, so the vector must
// not be reordered or shortened once handles are out; Open trims it only before the first Play.
struct Slot {
    ALuint source = 0;
    // Starts at 1 because a handle with generation 0 is invalid.
    std::uint32_t generation = 1; // the generation the next voice in this slot gets
    bool active = false;
    bool loop = false;
    ClipPtr clip;
    std::uint64_t serial = 0; // start order, for stealing the oldest
    float volume = 1.0f;
    float pitch = 1.0f;
    double clipPosition = 0.0; // seconds into the clip, kept only while silent
};

// Refers to the clip weakly, so the buffer cache does not keep sample data alive by itself.
struct BufferEntry {
    ALuint buffer = 0;
    std::weak_ptr<const AudioClip> clip;
};

} // namespace

struct AudioDevice::Impl {
    AudioBackend backend = AudioBackend::Off;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // While true, no source may be touched: Release, Finished and the setters branch on this
    // before they call OpenAL.
    bool silent = true;
    bool suspended = false;
    bool canDetectDisconnect = false;
    bool directChannels = false;
    std::string deviceName;
    float masterVolume = 1.0f;
    std::vector<Slot> slots;
    // Keyed by clip id and not by address, because a new clip may get the address of a dead one
    // but not its id.
    std::unordered_map<std::uint64_t, BufferEntry> buffers;
    std::uint64_t nextSerial = 1;
    AudioStats stats;
    float disconnectTimer = 0.0f;
    float sweepTimer = 0.0f;
    int alErrorsLogged = 0;
    // Set at the first play refused because only loops are left, and not cleared again, so that
    // warning appears once per device while stats.Refused goes on counting.
    bool refusalLogged = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;

    // The al calls act on whichever context is current in the process, so methods that use sources
    // or buffers come through here first. Without a context it does nothing.
    void MakeCurrent() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Reading the error also clears it, so the next check starts afresh. Logging ends after ten
    // errors, which keeps a fault that repeats every frame from flooding the log.
    void CheckAl(const char* what) {
        const ALenum err = alGetError();
        if (err == AL_NO_ERROR) return;
        if (alErrorsLogged < 10) {
            ++alErrorsLogged;
            Log::Warn("audio: OpenAL error 0x{:x} in {}", static_cast<unsigned>(err), what);
        }
    }

    // Expects slots to be sized to maxVoices already, since sources are stored by index. On
    // failure it returns false with device and context null again, and the constructor goes on in
    // silent mode.
    bool Open(int maxVoices) {
        if (backend == AudioBackend::Off) {
            Log::Info("audio: headless, running silent");
            return false;
        }
        // Key and value pairs ended by a zero. The longest case is three loopback pairs, the HRTF
        // pair and the zero, which takes 9 of the 16 entries.
        ALCint attrs[16];
        int n = 0;
        if (backend == AudioBackend::Loopback) {
            auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !openLoopback) {
                Log::Info("audio: OpenAL has no loopback mixing, running silent");
                return false;
            }
            device = openLoopback(nullptr);
            if (!device) {
                Log::Info("audio: loopback device could not be opened, running silent");
                return false;
            }
            auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                alcGetProcAddress(device, "alcIsRenderFormatSupportedSOFT"));
            renderSamples =
                reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
            // Render passes a vector with room for two 16-bit samples per frame, so the mixer has
            // to produce exactly this format or it would write a different amount.
            if (!isSupported || !renderSamples ||
                !isSupported(device, DefaultSampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
                Log::Info("audio: loopback cannot mix 16-bit stereo, running silent");
                alcCloseDevice(device);
                device = nullptr;
                return false;
            }
            // A loopback device has no hardware to take a format from, so the context must be told
            // its layout, sample type and rate.
            attrs[n++] = ALC_FORMAT_CHANNELS_SOFT;
            attrs[n++] = ALC_STEREO_SOFT;
            attrs[n++] = ALC_FORMAT_TYPE_SOFT;
            attrs[n++] = ALC_SHORT_SOFT;
            attrs[n++] = ALC_FREQUENCY;
            attrs[n++] = DefaultSampleRate;
        } else {
            device = alcOpenDevice(nullptr);
            if (!device) {
                Log::Info("audio: no output device, running silent");
                return false;
            }
        }
        // Game sounds are 2D: head-related filtering would only colour them.
        if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) {
            attrs[n++] = ALC_HRTF_SOFT;
            attrs[n++] = ALC_FALSE;
        }
        attrs[n] = 0;
        context = alcCreateContext(device, attrs);
        if (!context || !alcMakeContextCurrent(context)) {
            Log::Info("audio: could not create an OpenAL context, running silent");
            // The context has to go before its device is closed.
            if (context) alcDestroyContext(context);
            context = nullptr;
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
        deviceName = name ? name : "OpenAL";
        // Only a real output can be unplugged, so the loopback backend does not poll for a loss.
        canDetectDisconnect =
            backend == AudioBackend::System && alcIsExtensionPresent(device, "ALC_EXT_disconnect");
        // Asks the current context, so this has to follow alcMakeContextCurrent.
        directChannels = alIsExtensionPresent("AL_SOFT_direct_channels");
        if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
            pauseDevice =
                reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
            resumeDevice =
                reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        }
        // Drops any error left by the setup, so that the check in the loop speaks for alGenSources
        // alone.
        alGetError();
        // OpenAL may give fewer sources than asked. With 256 asked and 200 given, slots 0 to 199
        // get a source, the loop ends, and the erase below cuts the pool to 200, which MaxVoices
        // then reports.
        for (int i = 0; i < maxVoices; ++i) {
            ALuint source = 0;
            alGenSources(1, &source);
            if (alGetError() != AL_NO_ERROR) {
                Log::Info("audio: OpenAL gave {} of {} voices", i, maxVoices);
                break;
            }
            // A position of zero relative to the listener, with no rolloff, means that distance
            // does not alter the gain set on the source.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
            slots[static_cast<std::size_t>(i)].source = source;
        }
        std::erase_if(slots, [](const Slot& s) { return s.source == 0; });
        if (slots.empty()) {
            Log::Info("audio: OpenAL gave no voices, running silent");
            Close();
            return false;
        }
        alListenerf(AL_GAIN, masterVolume);
        CheckAl("open");
        Log::Info("audio: output \"{}\", {} voices", deviceName, slots.size());
        return true;
    }

    // Tears OpenAL down. Live voices stay alive as silent voices.
    void Close() {
        // The order matters: a buffer cannot be deleted while a source holds it, so sources are
        // stopped, detached and deleted first, then the buffers, the context and last the device.
        // The slots keep their clip, generation and active flag, so handles stay good.
        if (context) {
            MakeCurrent();
            for (Slot& s : slots) {
                if (s.source) {
                    alSourceStop(s.source);
                    alSourcei(s.source, AL_BUFFER, 0);
                    alDeleteSources(1, &s.source);
                    s.source = 0;
                }
            }
            for (auto& [id, entry] : buffers)
                alDeleteBuffers(1, &entry.buffer);
            buffers.clear();
            // A context should not be current when it is destroyed.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
            context = nullptr;
        }
        if (device) alcCloseDevice(device);
        device = nullptr;
        deviceName.clear();
        silent = true;
    }

    // Uploads a clip the first time it plays and reuses that buffer afterwards. Returns 0 when
    // OpenAL gives no buffer or refuses the data; nothing is cached then, so a later play tries
    // again.
    ALuint BufferFor(const ClipPtr& clip) {
        auto it = buffers.find(clip->Id());
        if (it != buffers.end()) return it->second.buffer;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        const auto samples = clip->Samples();
        // OpenAL makes its own copy and wants the size in bytes: one second of mono at 44100 Hz is
        // 88200.
        alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            Log::Warn("audio: OpenAL refused the data of clip {}", clip->Name());
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers[clip->Id()] = BufferEntry{buffer, clip};
        return buffer;
    }

    // A slot holds its clip strongly until Release has detached the source, so an expired clip
    // means that no source uses the buffer any more.
    void SweepBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Turns a handle into its slot, or nullptr if it is invalid, out of range or stale. The first
    // voice in slot 3 is {3, 1}; Release raises the generation to 2, so that handle no longer
    // matches whatever plays there next. A voice that has ended but is not yet released is still
    // found.
    Slot* Find(VoiceId v) {
        if (!v.IsValid() || v.Slot >= slots.size()) return nullptr;
        Slot& s = slots[v.Slot];
        if (!s.active || s.generation != v.Generation) return nullptr;
        return &s;
    }
    const Slot* Find(VoiceId v) const { return const_cast<Impl*>(this)->Find(v); }

    // Frees a slot and makes its handle stale. Detaching the buffer is what allows SweepBuffers to
    // delete it later.
    void Release(Slot& s) {
        if (!silent && s.source) {
            alSourceStop(s.source);
            alSourcei(s.source, AL_BUFFER, 0);
        }
        s.active = false;
        s.clip.reset();
        // Skips 0 when the counter wraps, as the next voice would otherwise get an invalid handle.
        if (++s.generation == 0) s.generation = 1;
    }

    // A paused source does not count as stopped. The preset value stands if the query fails, so
    // such a voice is treated as ended and its slot is freed.
    bool SourceStopped(const Slot& s) const {
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED || state == AL_INITIAL;
    }

    // With OpenAL the source state decides, so the context must be current. A silent one-shot ends
    // when clipPosition reaches the clip length: 2 seconds of sound at pitch 0.5 last 4 seconds of
    // updates. A silent loop does not end by itself.
    bool Finished(const Slot& s) const {
        if (!s.active) return true;
        if (silent) return !s.loop && s.clipPosition >= static_cast<double>(s.clip->LengthSeconds());
        return SourceStopped(s);
    }
};

AudioDevice::AudioDevice(const AudioDeviceSettings& settings) : impl(std::make_unique<Impl>()) {
    impl->backend = settings.Backend;
    // Asking for 0 voices gives 1, and asking for 1000 gives 256.
    const int maxVoices = std::clamp(settings.MaxVoices, 1, 256);
    if (maxVoices != settings.MaxVoices)
        Log::Warn("audio: {} voices asked, using {}", settings.MaxVoices, maxVoices);
    impl->slots.resize(static_cast<std::size_t>(maxVoices));
    impl->silent = !impl->Open(maxVoices);
    // Open may have trimmed the pool to nothing, so silent mode gets its full size back.
    if (impl->silent) impl->slots.resize(static_cast<std::size_t>(maxVoices));
}

AudioDevice::~AudioDevice() {
    impl->Close();
}

bool AudioDevice::IsSilent() const {
    return impl->silent;
}
const std::string& AudioDevice::DeviceName() const {
    return impl->deviceName;
}

// The value is kept in silent mode too, so MasterVolume still reports it. As listener gain it
// multiplies the gain of each source: master 0.5 and voice 0.4 give 0.2.
void AudioDevice::SetMasterVolume(float volume) {
    impl->masterVolume = ClampVolume(volume);
    if (impl->silent) return;
    impl->MakeCurrent();
    alListenerf(AL_GAIN, impl->masterVolume);
}

float AudioDevice::MasterVolume() const {
    return impl->masterVolume;
}

// Takes the first free or finished slot, else steals the oldest one-shot. The slot is filled in
// before OpenAL is involved, so Release can undo it if the clip gets no buffer.
VoiceId AudioDevice::Play(const ClipPtr& clip, const PlayOptions& options) {
    Impl& m = *impl;
    if (!clip) {
        ++m.stats.Refused;
        Log::Debug("audio: play without a clip ignored");
        return {};
    }
    m.MakeCurrent();
    // A free slot, else the oldest one-shot.
    Slot* slot = nullptr;
    std::size_t index = 0;
    // Finished voices are released on the way, so a sound that ended since the last Update makes
    // room without a theft.
    for (std::size_t i = 0; i < m.slots.size() && !slot; ++i) {
        Slot& s = m.slots[i];
        if (s.active && m.Finished(s)) m.Release(s);
        if (!s.active) {
            slot = &s;
            index = i;
        }
    }
    if (!slot) {
        // Every slot is busy here. Serials only grow, so the lowest is the oldest: of one-shots
        // with 7, 4 and 9, the one with 4 goes.
        for (std::size_t i = 0; i < m.slots.size(); ++i) {
            Slot& s = m.slots[i];
            if (!s.loop && (!slot || s.serial < slot->serial)) {
                slot = &s;
                index = i;
            }
        }
        if (!slot) {
            ++m.stats.Refused;
            if (!m.refusalLogged)
                Log::Warn("audio: all {} voices hold loops; {} is not played", m.slots.size(), clip->Name());
            m.refusalLogged = true;
            return {};
        }
        // Has to come before Release, which drops the old clip and with it the name.
        Log::Debug("audio: voice of {} stolen for {}", slot->clip->Name(), clip->Name());
        ++m.stats.Stolen;
        m.Release(*slot);
    }

    slot->active = true;
    slot->loop = options.Loop;
    slot->clip = clip;
    slot->serial = m.nextSerial++;
    slot->volume = ClampVolume(options.Volume);
    slot->pitch = ClampPitch(options.Pitch);
    slot->clipPosition = 0.0;
    if (!m.silent) {
        const ALuint buffer = m.BufferFor(clip);
        if (!buffer) {
            m.Release(*slot);
            ++m.stats.Refused;
            return {};
        }
        const ALuint src = slot->source;
        // A source accepts a new buffer only when it is not playing or paused. That holds here, as
        // the source is either unused or has been through Release.
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
        // Sources are reused, so loop, gain, pitch and direct channels are all written again;
        // otherwise settings of the previous voice would carry over.
        alSourcei(src, AL_LOOPING, options.Loop ? AL_TRUE : AL_FALSE);
        alSourcef(src, AL_GAIN, slot->volume);
        alSourcef(src, AL_PITCH, slot->pitch);
        if (m.directChannels)
            alSourcei(src, AL_DIRECT_CHANNELS_SOFT, clip->Channels() == 2 ? AL_TRUE : AL_FALSE);
        alSourcePlay(src);
        m.CheckAl("play");
    }
    ++m.stats.Started;
    return VoiceId{static_cast<std::uint32_t>(index), slot->generation};
}

void AudioDevice::Stop(VoiceId voice) {
    if (Slot* s = impl->Find(voice)) {
        impl->MakeCurrent();
        impl->Release(*s);
    }
}

void AudioDevice::StopAll() {
    impl->MakeCurrent();
    for (Slot& s : impl->slots)
        if (s.active) impl->Release(s);
}

// Asks for the present state, so a voice that ended since the last Update already reads false
// although its slot is not yet released.
bool AudioDevice::IsPlaying(VoiceId voice) const {
    const Slot* s = impl->Find(voice);
    if (!s) return false;
    impl->MakeCurrent();
    return !impl->Finished(*s);
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Slot* s = impl->Find(voice)) {
        s->volume = ClampVolume(volume);
        if (impl->silent) return;
        impl->MakeCurrent();
        alSourcef(s->source, AL_GAIN, s->volume);
    }
}

// clipPosition counts seconds of the clip, so a new pitch needs no rescaling of a silent voice; it
// simply applies from the next Update.
void AudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Slot* s = impl->Find(voice)) {
        s->pitch = ClampPitch(pitch);
        if (impl->silent) return;
        impl->MakeCurrent();
        alSourcef(s->source, AL_PITCH, s->pitch);
    }
}

ClipPtr AudioDevice::ClipOf(VoiceId voice) const {
    const Slot* s = impl->Find(voice);
    return s ? s->clip : nullptr;
}

void AudioDevice::Update(float unscaledSeconds) {
    Impl& m = *impl;
    // NaN, infinite and negative times count as 0, so they can neither turn a silent voice back
    // nor spoil the timers.
    const float dt = std::isfinite(unscaledSeconds) ? std::max(unscaledSeconds, 0.0f) : 0.0f;
    if (!m.silent) {
        m.MakeCurrent();
        // Checked before the voices, so that after a loss the loop below already treats them as
        // silent in this same call.
        if (m.canDetectDisconnect && (m.disconnectTimer += dt) >= DisconnectCheckSeconds) {
            m.disconnectTimer = 0.0f;
            ALCint connected = 1;
            alcGetIntegerv(m.device, ALC_CONNECTED, 1, &connected);
            if (!connected) {
                Log::Warn("audio: output \"{}\" was lost, running silent", m.deviceName);
                m.Close(); // voices live on as silent voices
            }
        }
    }
    for (Slot& s : m.slots) {
        if (!s.active) continue;
        if (m.silent && !m.suspended) {
            // Moves by clip time, not real time: 0.1 seconds at pitch 2 adds 0.2.
            s.clipPosition += static_cast<double>(dt) * s.pitch;
            // Keeps a loop inside its clip even if one step spans several rounds: 4.5 in a clip of
            // 2 seconds becomes 0.5.
            if (s.loop)
                s.clipPosition = std::fmod(s.clipPosition, static_cast<double>(s.clip->LengthSeconds()));
        }
        if (m.Finished(s)) m.Release(s);
    }
    if (!m.silent && (m.sweepTimer += dt) >= BufferSweepSeconds) {
        m.sweepTimer = 0.0f;
        m.SweepBuffers();
        m.CheckAl("update");
    }
}

// The flag matters in each mode: silent voices stop counting and Render stops mixing, while a
// System output is paused through the device itself.
void AudioDevice::SetSuspended(bool suspended) {
    Impl& m = *impl;
    if (m.suspended == suspended) return;
    m.suspended = suspended;
    if (m.silent || m.backend != AudioBackend::System) return;
    if (suspended && m.pauseDevice) m.pauseDevice(m.device);
    if (!suspended && m.resumeDevice) m.resumeDevice(m.device);
}

bool AudioDevice::IsSuspended() const {
    return impl->suspended;
}

// Counts slots not yet released, so a voice that ended since the last Update is still included.
int AudioDevice::ActiveVoices() const {
    int n = 0;
    for (const Slot& s : impl->slots)
        n += s.active ? 1 : 0;
    return n;
}

int AudioDevice::MaxVoices() const {
    return static_cast<int>(impl->slots.size());
}

AudioStats AudioDevice::Stats() const {
    return impl->stats;
}

std::vector<std::int16_t> AudioDevice::Render(int frames) {
    Impl& m = *impl;
    if (m.silent || m.backend != AudioBackend::Loopback || frames <= 0) return {};
    m.MakeCurrent();
    // Two samples per frame: 441 frames, 10 ms at 44100 Hz, give 882 values.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    // While suspended the mixer does not advance; the caller gets the full length in zeros, and
    // the sound later goes on from the same place.
    if (!m.suspended) m.renderSamples(m.device, out.data(), frames);
    return out;
}

} // namespace Engine::Audio
