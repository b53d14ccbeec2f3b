#pragma once
// Level measurements of a clip, used by the sound tests and the render tool to check designer sounds
// without listening: peak and RMS in dBFS, DC offset, clipped samples, and for loops the step across the
// seam (last frame to first) compared with the largest step inside the clip.
#include "engine/audio/AudioClip.h"

namespace Engine::Audio {

struct ClipStats {
    float PeakDb = -200.0f;    ///< highest |sample| in dBFS
    float RmsDb = -200.0f;     ///< root mean square over all samples, dBFS
    float DcOffset = 0.0f;     ///< mean sample value, as a fraction of full scale (per-channel worst)
    int ClippedSamples = 0;    ///< samples at or beyond full scale (|s| >= 32767)
    float SeamStep = 0.0f;     ///< |first - last| frame difference, fraction of full scale (worst channel)
    float MaxInnerStep = 0.0f; ///< largest |s[i] - s[i-1]| inside the clip, fraction of full scale
    float TailLevel = 0.0f;    ///< largest |sample| in the last 5 ms, fraction of full scale
};

/// Measures `clip`.
ClipStats Analyze(const AudioClip& clip);

} // namespace Engine::Audio
