#pragma once
// Deferred actions for code that is not itself a component.
//
// The holder is a component of the start scene (it survives scene changes) that runs routines on
// behalf of others: a call after a delay, at the end of the frame or on the next frame, a value moving
// over time, or a wait for a tween. Delays and value animations count scaled time, so they stand still
// while the game is paused; next-frame and end-of-frame calls still happen. Every operation returns the
// routine's handle (callers may ignore it). Calls that capture an object should pass it as `owner`: the
// callback is skipped once the owner is destroyed. Routines end when they finish or when the holder
// dies. Main thread only.
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace Orvane {

class CoroutinesHolder : public Engine::Component {
    ENGINE_COMPONENT(CoroutinesHolder)
public:
    ~CoroutinesHolder() override;

    /// The live holder (the newest one created), or nullptr.
    static CoroutinesHolder* Instance() { return instance; }

    /// Calls `callback` after `delay` seconds of scaled time (never inside this call).
    Engine::RoutineHandle InvokeAfterDelay(float delay, std::function<void()> callback,
                                           const Engine::Object* owner = nullptr);
    /// Calls `callback` at the end of the current frame, after rendering.
    Engine::RoutineHandle InvokeAfterEndOfFrame(std::function<void()> callback,
                                                const Engine::Object* owner = nullptr);
    /// Calls `callback` in the next frame.
    Engine::RoutineHandle InvokeOnNextFrame(std::function<void()> callback,
                                            const Engine::Object* owner = nullptr);
    /// Reports from + (to - from) x elapsed/duration every frame (scaled time), first `from` at once,
    /// last exactly `to` once more than `duration` seconds have passed.
    Engine::RoutineHandle AnimateValue(float from, float to, float duration,
                                       std::function<void(float)> callback,
                                       const Engine::Object* owner = nullptr);
    /// Calls `onFinish` once the tween has completed (checked once per frame; at the next check when
    /// it already has). Adds to the tween's completion callbacks, never replaces them. A tween killed
    /// before completing never finishes: the wait then ends without calling `onFinish`.
    Engine::RoutineHandle WaitForTween(const Engine::TweenHandle& tween, std::function<void()> onFinish,
                                       const Engine::Object* owner = nullptr);

    void Awake() override;
    void OnDestroy() override;

private:
    static CoroutinesHolder* instance;
};

} // namespace Orvane
