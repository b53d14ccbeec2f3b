/*
 * Measures a clip in one pass over its interleaved samples, then scales the results to fractions
 * of full scale (32768) or to decibels.
 */
#include "engine/audio/ClipAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Engine::Audio {

ClipStats Analyze(const AudioClip& clip) {
    ClipStats st;
    const auto s = clip.Samples();
    const auto ch = static_cast<std::size_t>(clip.Channels());
    const std::size_t frames = clip.FrameCount();
    // Zero has no logarithm, so silence reads -200. Half of full scale, 16384, gives about -6 dB.
    auto toDb = [](double v) { return v > 0.0 ? static_cast<float>(20.0 * std::log10(v)) : -200.0f; };

    int peak = 0;
    double sumSq = 0.0;
    std::vector<double> sum(ch, 0.0);
    int maxStep = 0, seam = 0, tail = 0;
    // A 200th of the rate is 5 ms, or 220 frames at 44100 Hz. A clip no longer than that counts
    // wholly as tail.
    const std::size_t tailStart = frames > static_cast<std::size_t>(clip.SampleRate() / 200)
                                      ? frames - static_cast<std::size_t>(clip.SampleRate() / 200)
                                      : 0;
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < ch; ++c) {
            const int v = s[f * ch + c];
            peak = std::max(peak, std::abs(v));
            if (v >= 32767 || v <= -32767) ++st.ClippedSamples;
            sumSq += static_cast<double>(v) * v;
            sum[c] += v;
            // Steps back a whole frame, so left is compared with left and right with right.
            if (f > 0) maxStep = std::max(maxStep, std::abs(v - s[(f - 1) * ch + c]));
            if (f >= tailStart) tail = std::max(tail, std::abs(v));
        }
    // Relies on at least one frame, since frames - 1 would wrap at zero.
    for (std::size_t c = 0; c < ch; ++c)
        seam = std::max(seam, std::abs(s[c] - s[(frames - 1) * ch + c]));
    st.PeakDb = toDb(peak / 32768.0);
    st.RmsDb = toDb(std::sqrt(sumSq / static_cast<double>(s.size())) / 32768.0);
    for (double v : sum)
        st.DcOffset =
            std::max(st.DcOffset, static_cast<float>(std::abs(v / static_cast<double>(frames)) / 32768.0));
    st.SeamStep = static_cast<float>(seam / 32768.0);
    st.MaxInnerStep = static_cast<float>(maxStep / 32768.0);
    st.TailLevel = static_cast<float>(tail / 32768.0);
    return st;
}

} // namespace Engine::Audio
