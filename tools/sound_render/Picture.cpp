// Draws a clip as a PNG: the waveform envelope on top and a log-frequency spectrogram below, so the
// shape of a sound (attack, tail, where its energy sits) can be looked at without listening.
#include "tools/sound_render/Picture.h"

#include <stb_image_write.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

// In-place forward FFT. The length must be a power of two, because the passes below keep doubling
// the block size; the result is not scaled.
void Fft(std::vector<std::complex<float>>& a) {
    const std::size_t n = a.size();
    // Puts the elements in bit-reversed order, which the passes below need. j counts with its
    // carry running from the top bit down: for n = 8 it goes 4, 2, 6, 1, 5, 3, 7.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swapping only when i < j handles each pair once; a second swap would undo the first.
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const float ang = -2.0f * std::numbers::pi_v<float> / static_cast<float>(len);
        const std::complex<float> wl(std::cos(ang), std::sin(ang));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.0f, 0.0f);
            for (std::size_t k = 0; k < len / 2; ++k) {
                // Both values are taken before either slot is overwritten.
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

} // namespace

bool WritePicture(const Engine::Audio::AudioClip& clip, const std::string& file) {
    constexpr int W = 1200, WaveH = 160, SpecH = 320, H = WaveH + SpecH;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(W * H * 3), 16);
    const auto s = clip.Samples();
    const auto ch = static_cast<std::size_t>(clip.Channels());
    const std::size_t frames = clip.FrameCount();
    // Averages the channels of one frame and scales 16-bit samples to -1..1: a stereo frame of
    // 16384 and 0 gives 0.25.
    auto mono = [&](std::size_t f) {
        float v = 0.0f;
        for (std::size_t c = 0; c < ch; ++c)
            v += s[f * ch + c];
        return v / (32768.0f * static_cast<float>(ch));
    };
    // Does no bounds check, so callers must keep x below W and y below H.
    auto put = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        unsigned char* p = &rgb[static_cast<std::size_t>((y * W + x) * 3)];
        p[0] = r, p[1] = g, p[2] = b;
    };
    for (int x = 0; x < W; ++x) {
        const std::size_t a = frames * static_cast<std::size_t>(x) / W,
                          b = frames * static_cast<std::size_t>(x + 1) / W;
        float lo = 0.0f, hi = 0.0f;
        // max(b, a + 1) gives a column at least one frame when the clip has fewer frames than the
        // picture has columns.
        for (std::size_t f = a; f < std::max(b, a + 1) && f < frames; ++f)
            lo = std::min(lo, mono(f)), hi = std::max(hi, mono(f));
        // Rows count downwards, so the highest sample gives the upper end: 1 maps to row 0 and -1
        // to row 159.
        const int y0 = static_cast<int>((1.0f - hi) * 0.5f * (WaveH - 1)),
                  y1 = static_cast<int>((1.0f - lo) * 0.5f * (WaveH - 1));
        for (int y = y0; y <= y1; ++y)
            put(x, y, 120, 200, 255);
        put(x, WaveH / 2, 60, 60, 60);
    }
    // A power of two, as Fft requires.
    constexpr std::size_t N = 2048;
    const double fs = clip.SampleRate();
    for (int x = 0; x < W; ++x) {
        const std::size_t centre = frames * static_cast<std::size_t>(x) / W;
        std::vector<std::complex<float>> buf(N);
        for (std::size_t i = 0; i < N; ++i) {
            const long long f =
                static_cast<long long>(centre) + static_cast<long long>(i) - static_cast<long long>(N / 2);
            // A Hann window fades the block to zero at its ends, so the cut edges do not smear
            // energy over other frequencies.
            const float win =
                0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / N);
            buf[i] = (f >= 0 && f < static_cast<long long>(frames)) ? mono(static_cast<std::size_t>(f)) * win
                                                                    : 0.0f;
        }
        Fft(buf);
        for (int y = 0; y < SpecH; ++y) {
            // 30 Hz at the bottom to 16 kHz at the top, logarithmic.
            const double hz =
                30.0 * std::pow(16000.0 / 30.0, static_cast<double>(SpecH - 1 - y) / (SpecH - 1));
            // Bin 0, the constant offset, is skipped, and the top stays below N / 2, where a real
            // signal's spectrum mirrors itself. At 48000 Hz, 1000 Hz falls in bin 42.
            const auto bin = static_cast<std::size_t>(std::clamp(hz / fs * N, 1.0, N / 2.0 - 1));
            // A full-scale sine centred on a bin peaks at N / 4 after the Hann window, so it reads
            // as 1, or 0 dB.
            const float mag = std::abs(buf[bin]) / (N / 4.0f);
            // The small term keeps the logarithm finite in silence.
            const float db = 20.0f * std::log10(mag + 1e-9f);
            const float v = std::clamp((db + 90.0f) / 90.0f, 0.0f, 1.0f);
            // Silence is black, middle levels turn purple and the loudest yellow: v = 0.5 gives
            // about 90, 31, 127.
            put(x, WaveH + y, static_cast<unsigned char>(255 * std::pow(v, 1.5f)),
                static_cast<unsigned char>(255 * v * v * v),
                static_cast<unsigned char>(255 * std::min(1.0f, v * 2.0f) * (1.0f - v)));
        }
    }
    return stbi_write_png(file.c_str(), W, H, 3, rgb.data(), W * 3) != 0;
}
