#pragma once
// Frame time. Scaled time follows the time scale (0 stops fixed steps, scaled
// routines and scaled tweens); unscaled time always runs. Inside a fixed step
// DeltaTime() is the fixed step length. All values in seconds.
#include <cstdint>

namespace Engine {

class Time {
public:
    /// Scaled time of this frame (the fixed step inside FixedUpdate).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    /// Sets the global time scale (clamped to >= 0).
    static void SetTimeScale(float scale);
    /// Scaled seconds since start.
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    /// Frames begun since start (the first frame is 0... after it, 1).
    static int64_t FrameCount();
    static bool InFixedStep();
    /// Largest frame time counted (longer frames are cut, so catch-up stays bounded).
    static float MaximumDeltaTime();
    /// Most fixed steps run in one frame; leftover time is dropped.
    static int MaxFixedStepsPerFrame();

    // Driven by the app loop.
    /// Starts a frame that lasted `unscaledSeconds` of real (or virtual) time.
    static void BeginFrame(float unscaledSeconds);
    /// Number of fixed steps this frame should run (consumes the accumulator).
    static int TakeFixedSteps();
    static void SetInFixedStep(bool value);
    /// Back to the state at start-up (tests).
    static void Reset();
};

} // namespace Engine
