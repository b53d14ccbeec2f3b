#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

/// Writes a waveform and spectrogram picture of `clip` to the PNG `file`; false if it cannot be written.
bool WritePicture(const Engine::Audio::AudioClip& clip, const std::string& file);
