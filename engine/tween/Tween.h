#pragma once
// Value animation: tweens of numbers, vectors, colours and transforms, and sequences of them.
//
//     Tweens::Move(&transform, {0, 2, 0}, 0.4f).SetEase(Ease::OutBack).OnComplete([] { ... });
//     auto seq = Tweens::NewSequence();
//     seq.Append(Tweens::Scale(&t, 1.2f, 0.1f)).Append(Tweens::Scale(&t, 1.0f, 0.1f));
//
// Contract:
// - Main thread only. The app loop calls Tweens::Update once per frame with the scaled and the unscaled
//   frame time. A tween made during a pass (in a callback) first updates in the next pass.
// - Timeline: a tween waits its delay (once, not per loop), then captures its start value (relative
//   tweens add their end to it; Value tweens have a fixed start) and runs for its duration, once per
//   loop. SetLoops(n): n runs (0 counts as 1, -1 is endless); Restart jumps back to the start, Yoyo runs
//   every second loop backwards, Incremental adds one (end - start) per loop. A zero duration ends on
//   the first update after the delay. The default ease is OutQuad (Linear for sequences).
// - Time: scaled tweens follow the time scale (they stand still at 0); unscaled ones always run.
//   Pause stops a tween's clock, Play restarts it; Goto(seconds) applies that moment at once, even while
//   paused (a moment inside the delay applies nothing).
// - Ending: reaching the end completes a tween: the end value is applied, then the completion
//   callbacks run once, in the order they were added (OnComplete adds one; OnUpdate is a single slot,
//   replaced by each call, run after every application of the value). Complete() jumps to the end (an
//   endless tween to the end of its first loop) and does the same; Kill() stops without callbacks. Both
//   do nothing on a tween that already ended or was killed, and every call on an empty handle does
//   nothing.
// - Targets: a tween with a target (SetTarget; transform tweens target the transform's object) is
//   killed without callbacks once its target dies, and never touches it again, even through Complete().
//   KillTarget kills the tweens of one object, KillAll every tween, both without callbacks.
// - Re-entrancy: a callback may make, complete or kill any tween, itself included, and may call
//   KillAll; a tween killed during a pass is not updated again in that pass.
// - Sequences: a tween put into a sequence is driven by it and no longer updates on its own; it can be
//   in one sequence only, and an endless tween cannot be in one (both refused with a warning). Append
//   places a tween after everything so far, Join with the last appended one, Insert at a time; a
//   child's completion callbacks run when the sequence passes its end, and sequence callbacks run once
//   when the sequence passes their time. Killing a sequence kills its children; a child whose target
//   died is skipped.
// - Handles share the tween: a handle stays readable (IsComplete, IsActive) after the tween ended and
//   the manager let it go.
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/scene/Reflect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Object;
class Transform;
class TweenCore;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
    InSine,
    OutSine,
    InOutSine
};
enum class LoopType { Restart, Yoyo, Incremental };

/// The eased fraction for a linear fraction t in [0, 1].
float Evaluate(Ease ease, float t);

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenCore> core) : core(std::move(core)) {}

    TweenHandle& SetEase(Ease ease);
    /// Seconds before the tween starts.
    TweenHandle& SetDelay(float seconds);
    /// Number of runs (-1 = endless) and how each repeat goes.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    /// Runs on unscaled time (ignores the time scale).
    TweenHandle& SetUnscaled(bool unscaled = true);
    /// Kills the tween when this object dies.
    TweenHandle& SetTarget(const Object* target);
    /// Adds a completion callback.
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Called after every update of the value.
    TweenHandle& OnUpdate(std::function<void()> callback);

    /// Jumps to the end and runs the completion callbacks (once).
    void Complete();
    /// Stops without running the completion callbacks.
    void Kill();
    void Pause();
    void Play();
    /// Sets the tween to `seconds` after its start (delay included) and applies the value at once.
    void Goto(float seconds);

    /// Not finished and not killed.
    bool IsActive() const;
    /// Reached its end or was completed.
    bool IsComplete() const;
    bool IsPlaying() const;
    /// One loop, without the delay.
    float Duration() const;
    /// All loops and the delay (infinity for endless loops).
    float TotalDuration() const;
    explicit operator bool() const { return core != nullptr; }
    const std::shared_ptr<TweenCore>& Core() const { return core; }

protected:
    std::shared_ptr<TweenCore> core;
};

class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenCore> core) : TweenHandle(std::move(core)) {}
    /// Adds a tween after everything so far.
    Sequence& Append(const TweenHandle& t);
    /// Adds a tween that starts with the last appended one.
    Sequence& Join(const TweenHandle& t);
    /// Adds a tween at a time from the sequence start.
    Sequence& Insert(float atSeconds, const TweenHandle& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

class Tweens {
public:
    /// A tween from the getter's value (read at start) to `end`.
    static TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end,
                          float duration);
    static TweenHandle To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
                          float duration);
    static TweenHandle To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                          float duration);
    static TweenHandle To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
                          float duration);
    static TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                          float duration);
    /// A number from `from` to `to`, reported through `set`.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> set);

    // Transforms (the transform's object is the target).
    static TweenHandle Move(Transform* t, glm::vec3 to, float duration);
    static TweenHandle LocalMove(Transform* t, glm::vec3 to, float duration);
    static TweenHandle LocalMoveY(Transform* t, float to, float duration);
    static TweenHandle LocalMoveZ(Transform* t, float to, float duration);
    static TweenHandle Scale(Transform* t, glm::vec3 to, float duration);
    static TweenHandle Scale(Transform* t, float to, float duration) {
        return Scale(t, glm::vec3(to), duration);
    }
    /// Local rotation to Euler degrees (interpolated as angles).
    static TweenHandle LocalRotate(Transform* t, glm::vec3 toDegrees, float duration);
    /// A punch: moves the scale by `punch` and back, shaking `vibrato` times.
    static TweenHandle PunchScale(Transform* t, glm::vec3 punch, float duration, int vibrato = 6);

    /// A tween that only waits (for callbacks after a delay).
    static TweenHandle Wait(float seconds);
    static Sequence NewSequence();

    /// Kills every tween whose target is this object (without callbacks).
    static void KillTarget(const Object* target);
    static void KillAll();
    /// Tweens that are updating on their own (not in a sequence).
    static int ActiveCount();

    // Driven by the app loop.
    static void Update(float scaledDelta, float unscaledDelta);
};

} // namespace Engine

// Designers name eases in JSON ("OutBack").
ENGINE_ENUM_NAMES(Engine::Ease, {Engine::Ease::Linear, "Linear"}, {Engine::Ease::InQuad, "InQuad"},
                  {Engine::Ease::OutQuad, "OutQuad"}, {Engine::Ease::InOutQuad, "InOutQuad"},
                  {Engine::Ease::InCubic, "InCubic"}, {Engine::Ease::OutCubic, "OutCubic"},
                  {Engine::Ease::InOutCubic, "InOutCubic"}, {Engine::Ease::InBack, "InBack"},
                  {Engine::Ease::OutBack, "OutBack"}, {Engine::Ease::InOutBack, "InOutBack"},
                  {Engine::Ease::OutBounce, "OutBounce"}, {Engine::Ease::OutElastic, "OutElastic"},
                  {Engine::Ease::InSine, "InSine"}, {Engine::Ease::OutSine, "OutSine"},
                  {Engine::Ease::InOutSine, "InOutSine"});
