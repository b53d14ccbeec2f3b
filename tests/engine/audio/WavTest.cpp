/*
 * Feeds WAV images built in memory to ParseWav and checks either the clip that comes back or the
 * reason that was logged. GoodWav goes through the real encoder, so its header fields sit at fixed
 * offsets and a test can spoil one by writing over its bytes. CustomWav lays out the header by
 * hand for other bit depths, format tags and the extensible header. Log lines are read through a
 * Capture, which has to exist before the parse it watches. The last test goes through real files
 * with WriteWav and LoadWav.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

using namespace Engine::Audio;

namespace {

// Low byte first, as RIFF stores its numbers: 0x1234 becomes 34 12. The bytes are overwritten in
// place, so the vector must already reach past at + 1.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xff);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, static_cast<std::uint16_t>(v & 0xffff));
    Put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// A canonical 16-bit stereo WAV of `frames` frames: byte 22 channels, 24 rate, 32 block align, 34 bits,
// 36 "data", 40 data size, 44 samples.
std::vector<std::uint8_t> GoodWav(std::size_t frames = 64) {
    std::vector<std::int16_t> samples(frames * 2);
    // Neighbouring samples differ by 97, so one read from the wrong place shows. With 64 frames
    // the last value is 127 * 97 - 3000 = 9319, which still fits 16 bits.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i * 97 - 3000);
    return EncodeWav(*AudioClip::Create("good", 2, 44100, samples));
}

// A WAV with a custom fmt chunk body and raw data.
std::vector<std::uint8_t> CustomWav(std::uint16_t tag, int channels, int rate, int bits,
                                    const std::vector<std::uint8_t>& data, bool extensible = false) {
    std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    const std::uint32_t fmtSize = extensible ? 40 : 16;
    // Grows the image from 16 bytes to 36, or to 60 when extensible. The new bytes are zero, so
    // header fields not written below stay 0.
    b.resize(b.size() + 4 + fmtSize);
    Put32(b, 16, fmtSize);
    Put16(b, 20, extensible ? 0xFFFE : tag);
    Put16(b, 22, static_cast<std::uint16_t>(channels));
    Put32(b, 24, static_cast<std::uint32_t>(rate));
    Put32(b, 28, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(b, 32, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, 34, static_cast<std::uint16_t>(bits));
    if (extensible) {
        // The extension size: 22 of the 40 body bytes follow this field. The body starts at byte
        // 20, so the sub-format at 44 is its byte 24.
        Put16(b, 36, 22);
        Put16(b, 44, tag); // sub-format GUID starts with the plain tag
    }
    const std::size_t dataAt = b.size();
    b.resize(dataAt + 8 + data.size());
    std::memcpy(&b[dataAt], "data", 4);
    // No pad byte is added after data of odd size. The 8-bit case therefore ends the file right
    // after its 3 data bytes and must still parse.
    Put32(b, dataAt + 4, static_cast<std::uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), b.begin() + static_cast<long>(dataAt + 8));
    // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
    Put32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    return b;
}

} // namespace

TEST(Wav, EncodeThenParseGivesTheSameClip) {
    // Holds both ends of the 16-bit range; 8 interleaved stereo samples make the 4 frames expected
    // below.
    std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    auto clip = AudioClip::Create("x", 2, 22050, samples);
    ASSERT_TRUE(clip);
    auto back = ParseWav(EncodeWav(*clip), "x.wav");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Channels(), 2);
    EXPECT_EQ(back->SampleRate(), 22050);
    EXPECT_EQ(back->FrameCount(), 4u);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), back->Samples().begin(), back->Samples().end()));
    EXPECT_FLOAT_EQ(back->LengthSeconds(), 4.0f / 22050.0f);
}

TEST(Wav, OtherSampleFormatsConvertTo16Bit) {
    struct Case {
        const char* name;
        std::uint16_t tag;
        int bits;
        std::vector<std::uint8_t> data;
        bool extensible;
        std::vector<std::int16_t> expected;
    };
    // Copies the floats in the machine's own byte order, which is the file's order on a
    // little-endian host.
    auto f32 = [](std::initializer_list<float> values) {
        std::vector<std::uint8_t> out;
        for (float v : values) {
            std::uint8_t b[4];
            std::memcpy(b, &v, 4);
            out.insert(out.end(), b, b + 4);
        }
        return out;
    };
    // 8-bit samples are centred on 128, so 255 gives (255 - 128) * 256 = 32512 and 0 gives -32768.
    // The bytes 00 34 12 are 0x123400, whose top 16 bits are 0x1234. Floats are clamped to -1..1
    // and scaled by 32767: 0.5 gives 16383.5, rounded to 16384, and -2 gives -32767, not -32768.
    const std::vector<Case> cases = {
        {"8-bit unsigned", 1, 8, {128, 255, 0}, false, {0, 127 * 256, -32768}},
        {"24-bit keeps the top bits", 1, 24, {0x00, 0x34, 0x12, 0xff, 0xff, 0xff}, false, {0x1234, -1}},
        {"32-bit integer", 1, 32, {0, 0, 0x00, 0x40}, false, {0x4000}},
        {"32-bit float, clamped", 3, 32, f32({0.5f, -2.0f, 1.0f}), false, {16384, -32767, 32767}},
        {"extensible PCM", 1, 16, {0x10, 0x00, 0xf0, 0xff}, true, {16, -16}},
    };
    for (const Case& c : cases) {
        auto clip = ParseWav(CustomWav(c.tag, 1, 8000, c.bits, c.data, c.extensible), c.name);
        ASSERT_TRUE(clip) << c.name;
        std::vector<std::int16_t> got(clip->Samples().begin(), clip->Samples().end());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(Wav, MalformedImagesAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
        const char* reason;
    };
    // Offsets are those of GoodWav's 64 frames, 44 header bytes and 256 data bytes. Cutting 10
    // bytes leaves 246 where the header still claims 256. A data size of 0xFFFFFFF0 also guards
    // the bounds arithmetic: added to offset 44 in 32 bits it would wrap to 28 and seem to fit.
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "too short"},
        {"not riff", [](auto& b) { b[0] = 'X'; }, "not a RIFF file"},
        {"not wave", [](auto& b) { b[8] = 'A'; }, "not WAVE"},
        {"truncated data", [](auto& b) { b.erase(b.end() - 10, b.end()); }, "claims"},
        {"data size beyond the file", [](auto& b) { Put32(b, 40, 0xFFFFFFF0u); }, "claims 4294967280 bytes"},
        {"fmt size beyond the file", [](auto& b) { Put32(b, 16, 100000); }, "chunk \"fmt \""},
        {"fmt chunk too small", [](auto& b) { Put32(b, 16, 8); }, "fmt chunk of 8 bytes"},
        {"zero channels", [](auto& b) { Put16(b, 22, 0); }, "zero channels"},
        {"six channels", [](auto& b) { Put16(b, 22, 6); }, "6 channels"},
        {"zero sample rate", [](auto& b) { Put32(b, 24, 0); }, "sample rate 0"},
        {"huge sample rate", [](auto& b) { Put32(b, 24, 0xFFFFFFFFu); }, "sample rate"},
        {"block align mismatch", [](auto& b) { Put16(b, 32, 3); }, "block align 3"},
        {"12-bit samples", [](auto& b) { Put16(b, 34, 12); }, "12-bit"},
        {"ADPCM", [](auto& b) { Put16(b, 20, 2); }, "sample format 2"},
        {"no data chunk", [](auto& b) { std::memcpy(&b[36], "junk", 4); }, "no data chunk"},
        {"no fmt chunk", [](auto& b) { std::memcpy(&b[12], "junk", 4); }, "no fmt chunk"},
        {"empty data",
         [](auto& b) {
             Put32(b, 40, 0);
             b.resize(44);
         },
         "data chunk is empty"},
        {"less than a frame",
         [](auto& b) {
             // Size field and file are shortened together, so the claim holds and the 3 bytes fail
             // for being less than a 4-byte stereo frame.
             Put32(b, 40, 3);
             b.resize(47);
         },
         "less than one frame"},
    };
    for (const Case& c : cases) {
        auto bytes = GoodWav();
        c.spoil(bytes);
        Engine::Log::Capture log;
        EXPECT_FALSE(ParseWav(bytes, c.name)) << c.name;
        EXPECT_TRUE(log.Contains(std::string("wav ") + c.name + ": ")) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
}

TEST(Wav, ChunksInAnyOrderWithPaddingAndAStreamingRiffSize) {
    // data before fmt, an odd-sized LIST chunk with its pad byte, and a RIFF size of 0xFFFFFFFF.
    auto good = GoodWav(4);
    std::vector<std::uint8_t> b(good.begin(), good.begin() + 12);
    // Size 3 counts "abc" without the pad byte. A reader that did not skip the pad would look for
    // the fmt chunk one byte too early.
    const std::uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    b.insert(b.end(), good.begin() + 36, good.end()); // data chunk
    b.insert(b.end(), std::begin(list), std::end(list));
    b.insert(b.end(), good.begin() + 12, good.begin() + 36); // fmt chunk
    Put32(b, 4, 0xFFFFFFFFu);
    auto clip = ParseWav(b, "reordered");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), 4u);
    EXPECT_EQ(clip->Samples()[1], ParseWav(good, "good")->Samples()[1]);
}

TEST(Wav, APartialLastFrameIsDroppedWithAWarning) {
    auto b = GoodWav(8);
    // 30 bytes are 7 whole frames and 2 bytes over. The file is cut to match, or the parse would
    // fail for a data size larger than what is left.
    Put32(b, 40, 8 * 4 - 2);
    b.resize(b.size() - 2);
    Engine::Log::Capture log;
    auto clip = ParseWav(b, "partial");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), 7u);
    EXPECT_TRUE(log.Contains("partial frame"));
}

TEST(Wav, EveryTruncationAndRandomCorruptionIsHandled) {
    // Under the sanitizers this shows the reader never reads outside its buffer.
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Error); // thousands of expected warnings
    const auto good = GoodWav(16);
    // Each proper prefix must fail, even one that lacks just the last byte, because the data size
    // then claims more than is there.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        Engine::Log::Capture quiet;
        EXPECT_FALSE(ParseWav(cut, "cut")) << n;
    }
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        auto b = good;
        const int flips = 1 + static_cast<int>(rng() % 4);
        // Stays within the first 48 bytes: the 44-byte header, where a change can mislead the
        // parser, and the first frame. The fixed seed makes a failing round repeatable.
        for (int f = 0; f < flips; ++f)
            b[rng() % 48] = static_cast<std::uint8_t>(rng());
        Engine::Log::Capture quiet;
        auto clip = ParseWav(b, "fuzz");
        // A corrupted image may still be valid, for instance when just a sample changed, so
        // success is allowed but the clip must keep its invariants.
        if (clip) {
            EXPECT_TRUE(clip->Channels() == 1 || clip->Channels() == 2);
            EXPECT_GT(clip->FrameCount(), 0u);
        }
    }
    Engine::Log::SetMinimumLevel(Engine::Log::Level::Warn);
}

TEST(Wav, FilesOnDisk) {
    // The process id keeps test programs running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("orvane_wav_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto clip = AudioClip::Create("disk", 1, 44100, std::vector<std::int16_t>(441, 100));
    ASSERT_TRUE(WriteWav(*clip, dir / "a.wav"));
    auto back = LoadWav(dir / "a.wav");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FrameCount(), 441u);
    EXPECT_EQ(back->Name(), (dir / "a.wav").string());

    Engine::Log::Capture log;
    EXPECT_FALSE(LoadWav(dir / "missing.wav"));
    EXPECT_TRUE(log.Contains("missing.wav: cannot read"));
    std::filesystem::remove_all(dir);
}
