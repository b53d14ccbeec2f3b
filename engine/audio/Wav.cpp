/*
 * Converts between RIFF/WAVE byte images and 16-bit clips. Loading runs from LoadWav, which reads
 * the whole file into memory, to ParseWav, which works in three stages: walk the chunks to find
 * the format and the data, check the format, then convert sample by sample. The conversion loop
 * has no bounds checks of its own; it relies on the walk and the format checks before it. Saving
 * runs the other way, with WriteWav putting the image built by EncodeWav on disk. No state is kept
 * between calls.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"

namespace Engine::Audio {
namespace {

// Values of the first fmt field. The extensible one is only a marker: ParseWav replaces it with
// the tag found in the sub-format before it checks the format.
constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// Builds the value byte by byte, so it works at odd addresses and on hosts of either byte order:
// bytes 34 12 (hex) give 0x1234. The caller must make sure that two bytes can be read.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Logs the reason and returns null, so a parsing step can reject its input in a single return
// statement.
ClipPtr Fail(const std::string& source, const std::string& reason) {
    Log::Warn("wav {}: {}", source, reason);
    return nullptr;
}

std::int16_t FromFloat(float v) {
    // NaN has to go first: clamp would let it through, and rounding it gives no defined value.
    // Infinities are clamped to full scale. The factor 32767 keeps both ends in range, so -1.0
    // becomes -32767 and 0.5 becomes 16384.
    if (std::isnan(v)) return 0;
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

} // namespace

ClipPtr ParseWav(std::span<const std::uint8_t> bytes, const std::string& source) {
    const std::size_t size = bytes.size();
    if (size < 12) return Fail(source, fmt::format("{} bytes is too short for a RIFF header", size));
    const std::uint8_t* b = bytes.data();
    if (std::memcmp(b, "RIFF", 4) != 0) return Fail(source, "not a RIFF file");
    if (std::memcmp(b + 8, "WAVE", 4) != 0) return Fail(source, "RIFF file is not WAVE");

    // Writers that stream often leave the RIFF size at 0 or 0xFFFFFFFF, so the chunk walk trusts the
    // actual file length and only the individual chunk sizes.
    std::optional<Format> format;
    std::size_t dataOffset = 0, dataSize = 0;
    bool haveData = false;
    std::size_t pos = 12;
    // Continues only while a full 8-byte chunk header fits, so up to 7 stray bytes at the end are
    // ignored.
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = b + pos;
        const std::uint32_t chunkSize = U32(chunk + 4);
        const std::size_t body = pos + 8;
        // Cannot wrap, because the loop condition guarantees that body is at most size. Comparing
        // the claimed size with this remainder also avoids an addition that could overflow.
        const std::size_t remaining = size - body;
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
        if (chunkSize > remaining)
            return Fail(source, fmt::format("chunk \"{}\" at byte {} claims {} bytes but only {} remain", id,
                                            pos, chunkSize, remaining));
        if (id == "fmt ") {
            if (format) return Fail(source, "more than one fmt chunk");
            // The fields read below end at byte 15, so 16 bytes are enough for a plain format.
            if (chunkSize < 16)
                return Fail(source, fmt::format("fmt chunk of {} bytes (needs 16)", chunkSize));
            const std::uint8_t* f = b + body;
            Format fm;
            fm.tag = U16(f);
            fm.channels = U16(f + 2);
            // Capped so that a huge rate stays positive as an int; the range check after the walk
            // then rejects it.
            fm.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(f + 4), 0x7fffffff));
            fm.blockAlign = U16(f + 12);
            fm.bits = U16(f + 14);
            if (fm.tag == FormatExtensible) {
                if (chunkSize < 40)
                    return Fail(source,
                                fmt::format("extensible fmt chunk of {} bytes (needs 40)", chunkSize));
                fm.tag = U16(f + 24); // first two bytes of the sub-format GUID carry the plain tag
            }
            format = fm;
        } else if (id == "data") {
            if (haveData) return Fail(source, "more than one data chunk");
            haveData = true;
            dataOffset = body;
            dataSize = chunkSize;
        }
        // A 5-byte chunk at position 12 has its body at 20, so the next header is at 20 + 5 + 1 =
        // 26. If the last chunk lacks its pad byte, pos lands one past the end and the loop just
        // stops.
        pos = body + chunkSize + (chunkSize & 1u); // chunks are padded to even sizes
    }
    if (!format) return Fail(source, "no fmt chunk");
    if (!haveData) return Fail(source, "no data chunk");

    const Format& fm = *format;
    if (fm.channels == 0) return Fail(source, "zero channels");
    if (fm.channels > 2) return Fail(source, fmt::format("{} channels (only mono and stereo)", fm.channels));
    if (fm.sampleRate < 8000 || fm.sampleRate > 192000)
        return Fail(source, fmt::format("sample rate {} Hz is outside 8000..192000", fm.sampleRate));
    const bool isFloat = fm.tag == FormatFloat;
    if (fm.tag != FormatPcm && !isFloat)
        return Fail(source, fmt::format("sample format {} (only integer PCM and 32-bit float)", fm.tag));
    if (isFloat ? fm.bits != 32 : (fm.bits != 8 && fm.bits != 16 && fm.bits != 24 && fm.bits != 32))
        return Fail(source,
                    fmt::format("{}-bit {} samples are not supported", fm.bits, isFloat ? "float" : "PCM"));
    const int bytesPerSample = fm.bits / 8;
    // Must match exactly, for example 4 for 16-bit stereo. Since bits and channels have been
    // checked by now, this also proves that the divisor below is not zero.
    if (fm.blockAlign != bytesPerSample * fm.channels)
        return Fail(source, fmt::format("block align {} does not match {} channels of {} bits", fm.blockAlign,
                                        fm.channels, fm.bits));
    if (dataSize == 0) return Fail(source, "data chunk is empty");
    // Rounds down to whole frames: 10 bytes of 16-bit stereo give 2 frames and leave 2 bytes
    // unused.
    const std::size_t frames = dataSize / static_cast<std::size_t>(fm.blockAlign);
    if (frames == 0) return Fail(source, "data chunk holds less than one frame");
    // The limit applies to the converted size at two bytes per sample, so an 8-bit source counts
    // for twice its own data size.
    if (frames * static_cast<std::size_t>(fm.channels) * 2 > MaxClipBytes)
        return Fail(source, fmt::format("{} frames is more than a clip may hold", frames));
    if (dataSize % static_cast<std::size_t>(fm.blockAlign) != 0)
        Log::Warn("wav {}: data chunk ends in a partial frame; the last {} bytes are ignored", source,
                  dataSize % static_cast<std::size_t>(fm.blockAlign));

    const std::size_t count = frames * static_cast<std::size_t>(fm.channels);
    std::vector<std::int16_t> out(count);
    const std::uint8_t* d = b + dataOffset;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = d + i * static_cast<std::size_t>(bytesPerSample);
        switch (fm.bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            out[i] = static_cast<std::int16_t>((static_cast<int>(s[0]) - 128) * 256);
            break;
        case 16:
            out[i] = static_cast<std::int16_t>(U16(s));
            break;
        case 24:
            out[i] = static_cast<std::int16_t>(U16(s + 1));
            break; // keep the top 16 bits
        case 32:
            if (isFloat) {
                float v;
                // Copied rather than cast, because the sample may not be aligned for a float.
                std::memcpy(&v, s, 4);
                out[i] = FromFloat(v);
            } else {
                // The upper half of a little-endian 32-bit sample is in bytes 2 and 3; the lower
                // half is dropped without rounding.
                out[i] = static_cast<std::int16_t>(U16(s + 2));
            }
            break;
        }
    }
    return AudioClip::Create(source, fm.channels, fm.sampleRate, std::move(out));
}

ClipPtr LoadWav(const std::filesystem::path& path) {
    const std::string source = path.string();
    // The error_code overload reports a missing file through ec instead of throwing. The size is
    // checked before the buffer is allocated.
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (ec) return Fail(source, fmt::format("cannot read: {}", ec.message()));
    // The largest legal clip plus generous room for headers and metadata chunks.
    if (fileSize > MaxClipBytes * 2 + 1024 * 1024)
        return Fail(source, fmt::format("file of {} bytes is larger than any clip", fileSize));
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(source, "cannot open");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileSize));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a file that shrank after its size was taken, as well as a read error.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return Fail(source, "short read");
    return ParseWav(bytes, source);
}

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
    const auto samples = clip.Samples();
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    // The puts below advance p without checking it, so the header fields must add up to exactly 44
    // bytes.
    std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
    std::uint8_t* p = out.data();
    auto put16 = [&](std::uint32_t v) {
        *p++ = static_cast<std::uint8_t>(v & 0xff);
        *p++ = static_cast<std::uint8_t>((v >> 8) & 0xff);
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    auto tag = [&](const char* t) {
        std::memcpy(p, t, 4);
        p += 4;
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte tag and size: 100 stereo frames make 400 data bytes,
    // 436 here and a file of 444.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(FormatPcm);
    put16(channels);
    put32(rate);
    // Bytes per second, 176400 for 44100 Hz stereo, followed by bytes per frame.
    put32(rate * channels * 2);
    put16(channels * 2);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (std::int16_t s : samples)
        put16(static_cast<std::uint16_t>(s));
    return out;
}

bool WriteWav(const AudioClip& clip, const std::filesystem::path& path) {
    const auto bytes = EncodeWav(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Warn("wav {}: cannot open for writing", path.string());
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, so that a failure while flushing buffered bytes is seen too.
    out.close();
    if (!out) {
        Log::Warn("wav {}: write failed", path.string());
        return false;
    }
    return true;
}

} // namespace Engine::Audio
