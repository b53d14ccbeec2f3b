/*
 * Keeps rendered clips on disk so that a recipe need not be synthesised again. KeyOf hashes the
 * recipe text and version in two ways; the first hash names the file, and Read compares the whole
 * key with the stored header before it takes the samples. Write puts header and samples under a
 * temporary name and then renames the file into place. Failures are logged and reported by nullptr
 * or false, and the caller can go on by rendering.
 */
#include "engine/audio/ClipCache.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine::Audio {
namespace {

constexpr std::array<char, 8> Magic = {'O', 'R', 'V', 'C', 'L', 'I', 'P', '\n'};
constexpr std::uint32_t FormatVersion = 1;

// The header as stored: fixed-size little-endian fields (this machine's order; another machine's
// cache is never shared).
struct Header {
    std::array<char, 8> magic = Magic;
    std::uint32_t format = FormatVersion;
    std::uint32_t synthVersion = 0;
    std::uint64_t primary = 0;
    std::uint64_t secondary = 0;
    std::uint64_t textBytes = 0;
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint64_t frames = 0;
    std::uint64_t checksum = 0;
};
// The fields add up to 64 bytes with no padding between them. Changing the layout calls for a new
// FormatVersion, or older files would be read with the wrong fields.
static_assert(sizeof(Header) == 64, "the header is stored as it lies in memory");

// 64-bit FNV-1a, from `basis`.
std::uint64_t Fnv(std::string_view bytes, std::uint64_t basis) {
    std::uint64_t h = basis;
    // Unsigned, so that bytes above 127 are not sign-extended before the XOR.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// A mixing hash over 8-byte words (splitmix64 steps), independent of FNV.
std::uint64_t Mix(std::string_view bytes, std::uint64_t seed) {
    auto step = [](std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
    // The length takes part because the tail is padded with zeros; without it, a text and the same
    // text plus a zero byte could hash alike.
    std::uint64_t h = seed ^ (bytes.size() * 0x9e3779b97f4a7c15ull);
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w = 0;
        // Copied because the bytes need not be aligned for a 64-bit read.
        std::memcpy(&w, bytes.data() + i, 8);
        h = step(h ^ w) + 0x9e3779b97f4a7c15ull;
    }
    std::uint64_t tail = 0;
    // Takes the last 1 to 7 bytes: a text of 20 bytes gives two whole words and a tail of 4.
    if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    return step(h ^ tail);
}

std::uint64_t Checksum(const std::int16_t* samples, std::size_t count) {
    return Mix(std::string_view(reinterpret_cast<const char*>(samples), count * sizeof(std::int16_t)),
               0x5A17C0DEull);
}

std::string VersionBytes(std::uint32_t version) {
    return std::string(reinterpret_cast<const char*>(&version), sizeof version);
}

} // namespace

ClipCache::ClipCache(std::filesystem::path folder_) : folder(std::move(folder_)) {}

// The version goes in front of the text, so a new synthesiser version changes the file name as
// well as the header.
ClipKey ClipCache::KeyOf(std::string_view recipeText, std::uint32_t version) {
    const std::string salted = VersionBytes(version) + std::string(recipeText);
    ClipKey key;
    key.Primary = Fnv(salted, 0xcbf29ce484222325ull);
    key.Secondary = Mix(salted, 0x0DDBA11ull);
    key.TextBytes = recipeText.size();
    key.Version = version;
    return key;
}

// Only Primary is in the name. Two recipes that share it also share a file, and Read tells them
// apart by Secondary and TextBytes.
std::filesystem::path ClipCache::FileOf(const ClipKey& key) const {
    return folder / fmt::format("{:016x}.clip", key.Primary);
}

ClipPtr ClipCache::Read(const ClipKey& key, std::string name) const {
    const std::filesystem::path file = FileOf(key);
    std::ifstream in(file, std::ios::binary);
    // A missing file is the normal first run, so it is not logged as a rejection.
    if (!in) return nullptr;
    auto reject = [&](std::string_view why) -> ClipPtr {
        Log::Info("sound cache {} ({}): {}; rendering it again", file.string(), name, why);
        return nullptr;
    };
    Header h;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return reject("shorter than its header");
    if (h.magic != Magic || h.format != FormatVersion) return reject("not a cached clip of this format");
    if (h.synthVersion != key.Version || h.primary != key.Primary || h.secondary != key.Secondary ||
        h.textBytes != key.TextBytes)
        return reject("made from another recipe or by another synthesiser");
    if ((h.channels != 1 && h.channels != 2) || h.frames == 0 ||
        h.frames * h.channels * sizeof(std::int16_t) > MaxClipBytes)
        return reject("impossible shape");
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    const std::uint64_t count = h.frames * h.channels;
    // The size must match exactly, so longer files are refused as well as shorter ones. 1000
    // stereo frames need 64 + 4000 = 4064 bytes.
    if (ec || size != sizeof h + count * sizeof(std::int16_t)) return reject("its size does not match");
    std::vector<std::int16_t> samples(count);
    if (!in.read(reinterpret_cast<char*>(samples.data()),
                 static_cast<std::streamsize>(count * sizeof(std::int16_t))))
        return reject("cut short");
    if (Checksum(samples.data(), samples.size()) != h.checksum) return reject("its samples are damaged");
    return AudioClip::Create(std::move(name), static_cast<int>(h.channels), static_cast<int>(h.sampleRate),
                             std::move(samples));
}

bool ClipCache::Write(const ClipKey& key, const AudioClip& clip) const {
    static std::atomic<unsigned> sequence{0};
    std::error_code ec;
    // The error is not examined here: without the folder the stream below fails to open, and that
    // is reported.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = FileOf(key);
    // The process id and the counter keep writers of the same clip from sharing a temporary file.
    // It lies in the cache folder itself, so the rename stays within one file system.
    const std::filesystem::path temporary =
        folder / fmt::format(".{:016x}.{}-{}.tmp", key.Primary, getpid(), sequence.fetch_add(1));
    Header h;
    h.synthVersion = key.Version;
    h.primary = key.Primary;
    h.secondary = key.Secondary;
    h.textBytes = key.TextBytes;
    h.channels = static_cast<std::uint32_t>(clip.Channels());
    h.sampleRate = static_cast<std::uint32_t>(clip.SampleRate());
    h.frames = clip.FrameCount();
    const auto samples = clip.Samples();
    h.checksum = Checksum(samples.data(), samples.size());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size_bytes()));
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            Log::Warn("sound cache {}: cannot be written; the sound is rendered again next time",
                      file.string());
            return false;
        }
    }
    // Replaces an existing file in one step, so a reader opens either the old clip or the new one.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        Log::Warn("sound cache {}: cannot be written; the sound is rendered again next time", file.string());
        return false;
    }
    return true;
}

} // namespace Engine::Audio
