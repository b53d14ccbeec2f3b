#pragma once
// The audio module in one include. Clips (AudioClip) are shared immutable 16-bit PCM, loaded from WAV
// files (Wav.h) or rendered from designer synthesis recipes (Synth.h), found by resource path through a
// ClipLibrary. An AudioDevice plays them on a pool of OpenAL voices, once or looped, with volume and
// pitch, and runs silent (every call still works) when headless or without an output. A MusicPlayer
// keeps one looped track with cross-fades. Nothing here knows about scenes or components: a component
// wrapper owns a voice handle and stops it when its object dies.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"
