/*
 * Turns each request into a coroutine that waits and then calls back. The public methods pack
 * their arguments with an owner check, and StartRoutine runs the matching coroutine on this
 * component, which Awake publishes as the shared instance and keeps across scene loads. The owner
 * is tested right before a callback rather than when the request is made, since it may die during
 * the wait.
 */
#include "game/core/CoroutinesHolder.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <memory>

ENGINE_REGISTER_COMPONENT(Orvane::CoroutinesHolder);

namespace Orvane {

CoroutinesHolder* CoroutinesHolder::instance = nullptr;

namespace {

// An owner that was given must still be alive; no owner means the callback stands alone.
struct OwnerCheck {
    // Remembers that an owner was passed, because a dead Ref and one built from null both test
    // false.
    bool hadOwner = false;
    Engine::Ref<Engine::Object> owner;
    explicit OwnerCheck(const Engine::Object* o) : hadOwner(o != nullptr), owner(o) {}
    bool Alive() const { return !hadOwner || owner; }
};

// Parameters are taken by value so they live in the coroutine frame across the wait, after the
// starting call has returned.
Engine::Routine AfterDelay(float delay, std::function<void()> callback, OwnerCheck owner) {
    co_await Engine::Wait::Seconds(delay);
    if (callback && owner.Alive()) callback();
}

Engine::Routine AfterEndOfFrame(std::function<void()> callback, OwnerCheck owner) {
    co_await Engine::Wait::EndOfFrame();
    if (callback && owner.Alive()) callback();
}

Engine::Routine OnNextFrame(std::function<void()> callback, OwnerCheck owner) {
    co_await Engine::Wait::NextFrame();
    if (callback && owner.Alive()) callback();
}

Engine::Routine Animate(float from, float to, float duration, std::function<void(float)> callback,
                        OwnerCheck owner) {
    float elapsed = 0.0f;
    // With 0.4 second frames, going from 10 to 20 over 1 second reports 10, 14, 18 and then 20
    // from the call after the loop. A negative duration skips the loop and reports only the end
    // value.
    while (elapsed <= duration) {
        if (!owner.Alive()) co_return;
        // A zero duration reports `to` straight after `from` instead of dividing by zero.
        const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 0.0f;
        if (callback) callback(from + t * (to - from));
        co_await Engine::Wait::NextFrame();
        elapsed += Engine::Time::DeltaTime();
    }
    if (callback && owner.Alive()) callback(to);
}

Engine::Routine ForTween(Engine::TweenHandle tween, std::function<void()> onFinish, OwnerCheck owner) {
    // Shared with the tween's completion callback, which can outlive this routine; a reference to
    // a local would dangle.
    auto seen = std::make_shared<bool>(false);
    if (!tween || tween.IsComplete())
        *seen = true;
    else
        tween.OnComplete([seen] { *seen = true; });
    bool killed = false;
    co_await Engine::Wait::Until([&] {
        // Tested before the tween's state, so a completion already recorded counts even if the
        // handle has since gone inactive.
        if (*seen) return true;
        if (!tween.IsActive() && !tween.IsComplete()) killed = true;
        return killed;
    });
    if (!killed && onFinish && owner.Alive()) onFinish();
}

} // namespace

CoroutinesHolder::~CoroutinesHolder() {
    // A newer holder may have taken the slot, and an older one dying must leave it in place.
    if (instance == this) instance = nullptr;
}

void CoroutinesHolder::Awake() {
    instance = this;
    GetGameObject().DontDestroyOnLoad();
}

void CoroutinesHolder::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Engine::RoutineHandle CoroutinesHolder::InvokeAfterDelay(float delay, std::function<void()> callback,
                                                         const Engine::Object* owner) {
    return StartRoutine(AfterDelay(delay, std::move(callback), OwnerCheck(owner)));
}

Engine::RoutineHandle CoroutinesHolder::InvokeAfterEndOfFrame(std::function<void()> callback,
                                                              const Engine::Object* owner) {
    return StartRoutine(AfterEndOfFrame(std::move(callback), OwnerCheck(owner)));
}

Engine::RoutineHandle CoroutinesHolder::InvokeOnNextFrame(std::function<void()> callback,
                                                          const Engine::Object* owner) {
    return StartRoutine(OnNextFrame(std::move(callback), OwnerCheck(owner)));
}

Engine::RoutineHandle CoroutinesHolder::AnimateValue(float from, float to, float duration,
                                                     std::function<void(float)> callback,
                                                     const Engine::Object* owner) {
    return StartRoutine(Animate(from, to, duration, std::move(callback), OwnerCheck(owner)));
}

Engine::RoutineHandle CoroutinesHolder::WaitForTween(const Engine::TweenHandle& tween,
                                                     std::function<void()> onFinish,
                                                     const Engine::Object* owner) {
    return StartRoutine(ForTween(tween, std::move(onFinish), OwnerCheck(owner)));
}

} // namespace Orvane
