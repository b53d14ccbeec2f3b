/*
 * Keeps the frame clock in one shared State. BeginFrame clamps and scales the measured frame
 * length, then adds it to the running totals and the fixed-step accumulator. TakeFixedSteps
 * afterwards turns the accumulator into whole steps and leaves the remainder for later frames.
 * While the fixed-step flag is set, DeltaTime reports the fixed length instead of the frame's.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {
namespace {

struct State {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double fixedAccumulator = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

State& S() {
    static State s;
    return s;
}

constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
constexpr int kMaxFixedSteps = 8;

} // namespace

float Time::DeltaTime() { return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime; }
float Time::UnscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return S().fixedDeltaTime; }
// A step of zero would never drain the accumulator, and every call would take the full 8 steps.
void Time::SetFixedDeltaTime(float seconds) { S().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::TimeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = std::max(scale, 0.0f); }
double Time::TimeSinceStart() { return S().time; }
double Time::UnscaledTimeSinceStart() { return S().unscaledTime; }
int64_t Time::FrameCount() { return S().frameCount; }
bool Time::InFixedStep() { return S().inFixedStep; }
float Time::MaximumDeltaTime() { return kMaximumDeltaTime; }
int Time::MaxFixedStepsPerFrame() { return kMaxFixedSteps; }

void Time::BeginFrame(float unscaledSeconds) {
    State& s = S();
    float dt = std::clamp(unscaledSeconds, 0.0f, kMaximumDeltaTime);
    s.unscaledDeltaTime = dt;
    s.deltaTime = dt * s.timeScale;
    s.unscaledTime += dt;
    s.time += s.deltaTime;
    s.fixedAccumulator += s.deltaTime;
    ++s.frameCount;
}

int Time::TakeFixedSteps() {
    State& s = S();
    int steps = 0;
    // A small tolerance keeps a 1/60 s frame from running zero steps by rounding.
    const double step = s.fixedDeltaTime;
    while (s.fixedAccumulator + 1e-6 >= step && steps < kMaxFixedSteps) {
        s.fixedAccumulator -= step;
        ++steps;
    }
    // At the cap, the backlog is cut to one step at most. A 1/3 s frame holds 20 steps of 1/60 s:
    // 8 run, 1 is kept and 11 are dropped, so slow frames do not pile up work.
    if (steps == kMaxFixedSteps) s.fixedAccumulator = std::min(s.fixedAccumulator, step);
    if (s.fixedAccumulator < 0) s.fixedAccumulator = 0;
    return steps;
}

void Time::SetInFixedStep(bool value) { S().inFixedStep = value; }

void Time::Reset() { S() = State{}; }

} // namespace Engine
