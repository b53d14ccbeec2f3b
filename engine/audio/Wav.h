#pragma once
// RIFF/WAVE reading and writing. The reader distrusts its input: it walks the chunk list with bounds
// checks, needs one "fmt " and one "data" chunk (in either order), accepts integer PCM of 8, 16, 24 or
// 32 bits and 32-bit float (plain or WAVE_FORMAT_EXTENSIBLE), mono or stereo, and converts to 16-bit.
// Any fault (truncation, a chunk larger than the file, zero channels, absurd sizes) gives nullptr and one
// warning line naming the source and the reason; it never throws and never reads out of bounds.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine::Audio {

/// Parses a WAV image held in memory; `source` names it in log lines and becomes the clip's name.
ClipPtr ParseWav(std::span<const std::uint8_t> bytes, const std::string& source);

/// Reads and parses a WAV file; nullptr plus a warning if it cannot be read or is malformed.
ClipPtr LoadWav(const std::filesystem::path& path);

/// Encodes a clip as a canonical 16-bit PCM WAV image (44-byte header).
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

/// Writes EncodeWav(clip) to `path`; false plus a warning on an I/O failure.
bool WriteWav(const AudioClip& clip, const std::filesystem::path& path);

} // namespace Engine::Audio
