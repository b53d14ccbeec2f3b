/*
 * Animates values over time with easing curves, alone or grouped in sequences. A factory builds a
 * core, registers it in one process-wide list and returns a handle that shares ownership of it.
 * Update() adds the frame's delta to each running core, and GotoTime() turns the elapsed time into
 * a loop and a fraction that Apply() writes out. A sequence is itself a core and drives its
 * children from its own time, so Update() skips adopted tweens. Start and end values are fixed
 * when the delay has passed, so options that affect them must be set before.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

// ---------------------------------------------------------------------------
// Easing

float Evaluate(Ease ease, float t) {
    constexpr float kBack = 1.70158f;
    constexpr float kPi = 3.14159265358979f;
    // Only the input is limited; the Back and Elastic curves still return values outside 0..1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    // Both halves give 0.5 at t = 0.5, so the curve has no jump.
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InBack:
        return t * t * ((kBack + 1) * t - kBack);
    // Passes the target before settling: at t = 0.5 it gives 0.25 * (2.70158 * -0.5 + 1.70158) +
    // 1, about 1.088.
    case Ease::OutBack: {
        float u = t - 1;
        return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    // u runs over 0..2, one unit for each half; both formulas give 0.5 where they meet.
    case Ease::InOutBack: {
        const float s = kBack * 1.525f;
        float u = t * 2;
        if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
        u -= 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    // Four parabolas joined at height 1. At t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1, and
    // the second starts there with 0.25 + 0.75.
    case Ease::OutBounce: {
        if (t < 1 / 2.75f) return 7.5625f * t * t;
        if (t < 2 / 2.75f) {
            t -= 1.5f / 2.75f;
            return 7.5625f * t * t + 0.75f;
        }
        if (t < 2.5f / 2.75f) {
            t -= 2.25f / 2.75f;
            return 7.5625f * t * t + 0.9375f;
        }
        t -= 2.625f / 2.75f;
        return 7.5625f * t * t + 0.984375f;
    }
    case Ease::OutElastic:
        // Without this the formula would end near 1.0005 instead of exactly at 1.
        if (t == 0 || t == 1) return t;
        return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * kPi) / 0.3f) + 1;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    }
    // Reached for a value outside the enum, which then acts as linear.
    return t;
}

// ---------------------------------------------------------------------------
// Core

class TweenCore {
public:
    virtual ~TweenCore() = default;

    Ease ease = Ease::OutQuad;
    float delay = 0;
    float duration = 0;
    // Negative means endless.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    ObjectId target;
    // Tells a tween without a target from one whose target is gone; only the latter counts as
    // dead.
    bool hasTarget = false;
    std::vector<std::function<void()>> onComplete;
    std::function<void()> onUpdate;

    float elapsed = 0; // since creation, delay included
    bool started = false;
    bool complete = false;
    bool killed = false;
    bool playing = true;
    // Set once a sequence has taken over; Update() then skips the tween and drops it from the
    // active list.
    bool inSequence = false;

    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
    float TotalDuration() const {
        if (loops < 0) return std::numeric_limits<float>::infinity();
        return delay + duration * static_cast<float>(std::max(loops, 1));
    }

    bool TargetDead() const { return hasTarget && ObjectTable::Resolve(target) == nullptr; }

    // Capture runs once, at the first step past the delay, so a tween starts from the value found
    // then and not from the one at its creation.
    void EnsureStarted() {
        if (started) return;
        started = true;
        Capture();
    }

    /// Applies the state at `t` seconds after creation (delay included).
    void GotoTime(float t) {
        if (TargetDead()) return;
        if (t < delay) return;
        EnsureStarted();
        float local = t - delay;
        // Jumps to the end of the last loop, and keeps the divisions below from dividing by zero.
        if (duration <= 0) {
            ApplyLoop(std::max(loops, 1) - 1, 1.0f);
            return;
        }
        int loop = static_cast<int>(std::floor(local / duration));
        float frac = (local - static_cast<float>(loop) * duration) / duration;
        // With duration 2 and 3 loops, t = 5 is loop 2 at 0.5. At t = 6 the floor gives loop 3 at
        // 0, which would snap back to the start, so it is held at the end of loop 2.
        if (loops >= 0 && loop >= std::max(loops, 1)) {
            loop = std::max(loops, 1) - 1;
            frac = 1.0f;
        }
        ApplyLoop(loop, frac);
    }

    void ApplyLoop(int loop, float frac) {
        // Odd loops run the fraction backwards before easing, so a Yoyo tween with two loops ends
        // at its start value.
        bool backwards = loopType == LoopType::Yoyo && (loop % 2 == 1);
        float linear = backwards ? 1.0f - frac : frac;
        Apply(Evaluate(ease, linear), loopType == LoopType::Incremental ? loop : 0);
        // Runs after Apply, so the callback sees the new value.
        if (onUpdate) onUpdate();
    }

    void RunCompletion() {
        auto callbacks = onComplete; // a callback may add more
        for (auto& cb : callbacks)
            if (cb) cb();
    }

    virtual void Capture() {}
    virtual void Apply(float eased, int increments) = 0;
    virtual void KillChildren() {}
};

namespace {

// A factor outside 0..1 extrapolates, which lets Back and Elastic overshoot.
template <class T> T LerpValue(const T& a, const T& b, float f) {
    return a + (b - a) * f;
}
template <> Color LerpValue(const Color& a, const Color& b, float f) {
    return Color::Lerp(a, b, f);
}
template <class T> T Add(const T& a, const T& b) {
    return a + b;
}
template <> Color Add(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
template <class T> T Sub(const T& a, const T& b) {
    return a - b;
}
template <> Color Sub(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
template <class T> T Mul(const T& a, int n) {
    return a * static_cast<float>(n);
}
template <> Color Mul(const Color& a, int n) {
    float f = static_cast<float>(n);
    return {a.r * f, a.g * f, a.b * f, a.a * f};
}

template <class T> class ValueTween final : public TweenCore {
public:
    std::function<T()> get;
    std::function<void(T)> set;
    // endSetting is what the caller asked for; end is worked out from it in Capture.
    T start{}, end{}, endSetting{};
    bool fixedStart = false;

    void Capture() override {
        if (!fixedStart) start = get ? get() : T{};
        // Relative adds to the captured start: start 3 and setting 2 end at 5.
        end = relative ? Add(start, endSetting) : endSetting;
    }
    void Apply(float eased, int increments) override {
        // A tween without a setter just lets time pass, which Wait relies on.
        if (!set) return;
        // Each finished Incremental loop shifts the range by its full length: from 0 to 10,
        // halfway through the third loop, 5 + 2 * 10 gives 25.
        T offset = Mul(Sub(end, start), increments);
        set(Add(LerpValue(start, end, eased), offset));
    }
};

// A child tween and its start, in seconds from the start of the sequence. finished keeps its
// completion callbacks from running at every later step.
struct SequenceEntry {
    std::shared_ptr<TweenCore> tween;
    float at = 0;
    bool finished = false;
};

struct SequenceCallback {
    float at = 0;
    std::function<void()> callback;
    bool fired = false;
};

class SequenceCore final : public TweenCore {
public:
    std::vector<SequenceEntry> entries;
    std::vector<SequenceCallback> callbacks;
    // The start of the last appended tween or interval, where Join places its tween.
    float lastAppendStart = 0;
    float lastTime = -1;

    // Children have their own easing; another curve here would bend the time of the whole
    // sequence.
    SequenceCore() { ease = Ease::Linear; }

    // Turns the fraction into a time in seconds and places each child at that time less its own
    // start. Children get their position from here alone, so their own elapsed, unscaled and
    // playing fields play no part.
    void Apply(float eased, int) override {
        float t = eased * duration;
        for (auto& e : entries) {
            if (e.tween->killed || e.tween->TargetDead()) continue;
            float ct = t - e.at;
            float total = e.tween->TotalDuration();
            if (ct < 0) {
                // Stepping back before a child's start returns it to its start value. A child that
                // has not started is left alone, so that it does not capture its start value too
                // early.
                if (e.tween->started) e.tween->GotoTime(e.tween->delay);
                e.finished = false;
                continue;
            }
            e.tween->GotoTime(std::min(ct, total));
            if (ct >= total && !e.finished) {
                e.finished = true;
                e.tween->RunCompletion();
            }
        }
        // Callbacks come after the children, so they see the values of this step. The small
        // tolerance lets one placed at the very end fire when rounding leaves t just short.
        for (auto& c : callbacks) {
            if (!c.fired && t + 1e-6f >= c.at) {
                c.fired = true;
                if (c.callback) c.callback();
            }
        }
        lastTime = t;
    }

    void KillChildren() override {
        for (auto& e : entries)
            e.tween->killed = true;
    }

    // Takes the maximum, so an inserted tween that ends early does not shorten the sequence.
    void Grow(float end) { duration = std::max(duration, end); }
};

struct Manager {
    std::vector<std::shared_ptr<TweenCore>> active;
    // True while Update walks `active`: the list may grow then but never shrink.
    bool updating = false;
};

Manager& M() {
    static Manager m;
    return m;
}

std::shared_ptr<TweenCore> Register(std::shared_ptr<TweenCore> t) {
    // A callback may get here during Update() and make the vector reallocate, which is why
    // Update() walks by index and copies each pointer.
    M().active.push_back(t);
    return t;
}

template <class T>
TweenHandle MakeTween(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    auto t = std::make_shared<ValueTween<T>>();
    t->get = std::move(get);
    t->set = std::move(set);
    t->endSetting = end;
    // A negative duration becomes 0, which applies the end value in one step.
    t->duration = std::max(duration, 0.0f);
    return TweenHandle(Register(t));
}

// complete is set before the callbacks, so a callback that calls Complete or Kill on the same
// tween returns at once.
void Finish(TweenCore& t) {
    t.complete = true;
    t.RunCompletion();
}

} // namespace

// ---------------------------------------------------------------------------
// Handle

TweenHandle& TweenHandle::SetEase(Ease e) {
    // The setters do nothing on an empty handle, so chains on a handle made from a null Transform
    // are harmless.
    if (core) core->ease = e;
    return *this;
}
// Set delay and loops before adding the tween to a sequence, which reads its total duration at
// that moment.
TweenHandle& TweenHandle::SetDelay(float s) {
    if (core) core->delay = std::max(s, 0.0f);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (core) {
        core->loops = loops == 0 ? 1 : loops;
        core->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetRelative(bool r) {
    if (core) core->relative = r;
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool u) {
    if (core) core->unscaled = u;
    return *this;
}
// Stores the object's id, not a pointer, so the tween does not keep the object alive. Null removes
// the target.
TweenHandle& TweenHandle::SetTarget(const Object* target) {
    if (core) {
        core->target = target ? target->Id() : ObjectId{};
        core->hasTarget = target != nullptr;
    }
    return *this;
}
// Callbacks add up here, whereas OnUpdate replaces the previous one.
TweenHandle& TweenHandle::OnComplete(std::function<void()> cb) {
    if (core && cb) core->onComplete.push_back(std::move(cb));
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> cb) {
    if (core) core->onUpdate = std::move(cb);
    return *this;
}

// Jumps to the end and runs the completion callbacks, except when the target is dead: then the
// tween is killed without them.
void TweenHandle::Complete() {
    if (!core || core->complete || core->killed) return;
    if (core->TargetDead()) {
        core->killed = true;
        return;
    }
    if (core->loops < 0) {
        // An endless tween ends at the end of its first loop (its next moment would be the loop's start).
        core->elapsed = core->delay + core->duration;
        core->EnsureStarted();
        core->ApplyLoop(0, 1.0f);
    } else {
        core->elapsed = core->TotalDuration();
        core->GotoTime(core->elapsed);
    }
    Finish(*core);
}

// Leaves the value where it is and runs no completion callbacks.
void TweenHandle::Kill() {
    if (!core || core->killed || core->complete) return;
    core->killed = true;
    core->KillChildren();
}

void TweenHandle::Pause() {
    if (core) core->playing = false;
}
void TweenHandle::Play() {
    if (core) core->playing = true;
}
// Does not complete the tween, even at or past its end; the next Update() does that if it is
// playing.
void TweenHandle::Goto(float seconds) {
    if (!core || core->killed) return;
    core->elapsed = std::max(seconds, 0.0f);
    core->GotoTime(core->elapsed);
}

// A paused tween still counts as active.
bool TweenHandle::IsActive() const {
    return core && !core->killed && !core->complete && !core->TargetDead();
}
bool TweenHandle::IsComplete() const {
    return core && core->complete;
}
bool TweenHandle::IsPlaying() const {
    return IsActive() && core->playing;
}
float TweenHandle::Duration() const {
    return core ? core->duration : 0.0f;
}
float TweenHandle::TotalDuration() const {
    return core ? core->TotalDuration() : 0.0f;
}

// ---------------------------------------------------------------------------
// Sequence

namespace {
// Null for an empty handle or a plain tween, which turns the sequence methods into no-ops.
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& c) {
    return dynamic_cast<SequenceCore*>(c.get());
}

bool Adopt(SequenceCore* s, const TweenHandle& t) {
    if (!s || !t.Core() || t.Core().get() == s) return false;
    if (t.Core()->inSequence) {
        Log::Warn("a tween can be in only one sequence");
        return false;
    }
    // Its infinite length would make the sequence endless as well.
    if (std::isinf(t.Core()->TotalDuration())) {
        Log::Warn("an endless tween cannot be in a sequence");
        return false;
    }
    t.Core()->inSequence = true;
    return true;
}
} // namespace

// Starts at the current end of the sequence. Appending 2 s, joining 3 s and appending 1 s gives
// starts 0, 0 and 3 and a duration of 4.
Sequence& Sequence::Append(const TweenHandle& t) {
    SequenceCore* s = AsSequence(core);
    if (!Adopt(s, t)) return *this;
    float at = s->duration;
    s->entries.push_back({t.Core(), at});
    s->lastAppendStart = at;
    s->Grow(at + t.Core()->TotalDuration());
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& t) {
    SequenceCore* s = AsSequence(core);
    if (!Adopt(s, t)) return *this;
    float at = s->lastAppendStart;
    s->entries.push_back({t.Core(), at});
    s->Grow(at + t.Core()->TotalDuration());
    return *this;
}

// Leaves lastAppendStart alone, so a later Join still lines up with the last Append.
Sequence& Sequence::Insert(float atSeconds, const TweenHandle& t) {
    SequenceCore* s = AsSequence(core);
    if (!Adopt(s, t)) return *this;
    float at = std::max(atSeconds, 0.0f);
    s->entries.push_back({t.Core(), at});
    s->Grow(at + t.Core()->TotalDuration());
    return *this;
}

// A Join after this starts together with the interval, not after it.
Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* s = AsSequence(core)) {
        s->lastAppendStart = s->duration;
        s->Grow(s->duration + std::max(seconds, 0.0f));
    }
    return *this;
}

// Takes no time itself: a tween appended next starts at the same moment.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceCore* s = AsSequence(core)) s->callbacks.push_back({s->duration, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (SequenceCore* s = AsSequence(core)) {
        s->callbacks.push_back({std::max(atSeconds, 0.0f), std::move(callback)});
        s->Grow(atSeconds);
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Factories

TweenHandle Tweens::To(std::function<float()> g, std::function<void(float)> s, float e, float d) {
    return MakeTween<float>(std::move(g), std::move(s), e, d);
}
TweenHandle Tweens::To(std::function<glm::vec2()> g, std::function<void(glm::vec2)> s, glm::vec2 e, float d) {
    return MakeTween<glm::vec2>(std::move(g), std::move(s), e, d);
}
TweenHandle Tweens::To(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, glm::vec3 e, float d) {
    return MakeTween<glm::vec3>(std::move(g), std::move(s), e, d);
}
TweenHandle Tweens::To(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, glm::vec4 e, float d) {
    return MakeTween<glm::vec4>(std::move(g), std::move(s), e, d);
}
TweenHandle Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color e, float d) {
    return MakeTween<Color>(std::move(g), std::move(s), e, d);
}

TweenHandle Tweens::Value(float from, float to, float duration, std::function<void(float)> set) {
    auto t = std::make_shared<ValueTween<float>>();
    t->start = from;
    // Keeps Capture from replacing the given start, as there is no getter to read.
    t->fixedStart = true;
    t->endSetting = to;
    t->set = std::move(set);
    t->duration = std::max(duration, 0.0f);
    return TweenHandle(Register(t));
}

namespace {
// The getter and setter test the reference at each call, and the GameObject becomes the target, so
// the tween ends with it. A null transform gives an empty handle.
template <class T, class G, class S>
TweenHandle OnTransform(Transform* t, G get, S set, T end, float duration) {
    if (!t) return TweenHandle();
    Ref<Transform> ref(t);
    auto h = MakeTween<T>([ref, get]() { return ref ? get(*ref.Get()) : T{}; },
                          [ref, set](T v) {
                              if (ref) set(*ref.Get(), v);
                          },
                          end, duration);
    h.SetTarget(&t->GetGameObject());
    return h;
}
} // namespace

TweenHandle Tweens::Move(Transform* t, glm::vec3 to, float d) {
    return OnTransform<glm::vec3>(
        t, [](Transform& x) { return x.Position(); }, [](Transform& x, glm::vec3 v) { x.SetPosition(v); }, to,
        d);
}
TweenHandle Tweens::LocalMove(Transform* t, glm::vec3 to, float d) {
    return OnTransform<glm::vec3>(
        t, [](Transform& x) { return x.LocalPosition(); },
        [](Transform& x, glm::vec3 v) { x.SetLocalPosition(v); }, to, d);
}
TweenHandle Tweens::LocalMoveY(Transform* t, float to, float d) {
    return OnTransform<float>(
        t, [](Transform& x) { return x.LocalPosition().y; },
        [](Transform& x, float v) {
            // Reads the position again at each step and changes y alone, so x and z can be moved
            // by other code meanwhile.
            glm::vec3 p = x.LocalPosition();
            p.y = v;
            x.SetLocalPosition(p);
        },
        to, d);
}
TweenHandle Tweens::LocalMoveZ(Transform* t, float to, float d) {
    return OnTransform<float>(
        t, [](Transform& x) { return x.LocalPosition().z; },
        [](Transform& x, float v) {
            glm::vec3 p = x.LocalPosition();
            p.z = v;
            x.SetLocalPosition(p);
        },
        to, d);
}
TweenHandle Tweens::Scale(Transform* t, glm::vec3 to, float d) {
    return OnTransform<glm::vec3>(
        t, [](Transform& x) { return x.LocalScale(); }, [](Transform& x, glm::vec3 v) { x.SetLocalScale(v); },
        to, d);
}
// Each angle is interpolated as a plain number: from 350 to 10 it turns back through 180 rather
// than forward by 20.
TweenHandle Tweens::LocalRotate(Transform* t, glm::vec3 to, float d) {
    return OnTransform<glm::vec3>(
        t, [](Transform& x) { return x.LocalEulerAngles(); },
        [](Transform& x, glm::vec3 v) { x.SetLocalEulerAngles(v); }, to, d);
}

TweenHandle Tweens::PunchScale(Transform* t, glm::vec3 punch, float duration, int vibrato) {
    if (!t) return TweenHandle();
    Ref<Transform> ref(t);
    // Read at the call, not after the delay, and used as the base for the whole punch.
    glm::vec3 base = t->LocalScale();
    int shakes = std::max(vibrato, 1);
    auto h = Value(0.0f, 1.0f, duration, [ref, base, punch, shakes](float f) {
        if (!ref) return;
        // A decaying oscillation that ends exactly at the base scale.
        float amp = (1.0f - f);
        // shakes counts half waves. With 2 of them, f = 0.25 gives wave 1 and amp 0.75, so the
        // scale is base + 0.75 * punch.
        float wave = std::sin(f * 3.14159265f * static_cast<float>(shakes));
        ref->SetLocalScale(base + punch * (amp * wave));
    });
    h.SetEase(Ease::Linear).SetTarget(&t->GetGameObject());
    return h;
}

TweenHandle Tweens::Wait(float seconds) {
    auto t = std::make_shared<ValueTween<float>>();
    t->duration = std::max(seconds, 0.0f);
    return TweenHandle(Register(t));
}

// Registered at once with duration 0, so fill it before the next Update(), which would otherwise
// complete it.
Sequence Tweens::NewSequence() {
    return Sequence(Register(std::make_shared<SequenceCore>()));
}

// Only marks the tweens; the next Update() removes them, so this may be called from a callback.
void Tweens::KillTarget(const Object* target) {
    if (!target) return;
    ObjectId id = target->Id();
    for (auto& t : M().active)
        if (t->hasTarget && t->target == id) {
            t->killed = true;
            t->KillChildren();
        }
}

void Tweens::KillAll() {
    for (auto& t : M().active) {
        t->killed = true;
        t->KillChildren();
    }
    if (!M().updating) M().active.clear(); // else Update drops them after its walk
}

// Tweens inside a sequence are left out; the sequence counts as one.
int Tweens::ActiveCount() {
    int n = 0;
    for (auto& t : M().active)
        if (!t->killed && !t->complete && !t->inSequence) ++n;
    return n;
}

void Tweens::Update(float scaledDelta, float unscaledDelta) {
    auto& active = M().active;
    // Fixed before the walk, so tweens created by callbacks get their first step in the next
    // Update().
    const size_t count = active.size();
    M().updating = true;
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenCore> t = active[i]; // keep alive through callbacks
        if (t->killed || t->complete || t->inSequence || !t->playing) continue;
        if (t->TargetDead()) {
            t->killed = true;
            t->KillChildren();
            continue;
        }
        t->elapsed += t->unscaled ? unscaledDelta : scaledDelta;
        float total = t->TotalDuration();
        if (t->elapsed >= total) {
            // An endless tween has an infinite total and does not get here.
            t->elapsed = total;
            t->GotoTime(total);
            // A setter or callback may have killed the tween or destroyed its target during the
            // step; it then ends without completion callbacks.
            if (!t->killed && !t->TargetDead()) Finish(*t);
        } else {
            t->GotoTime(t->elapsed);
        }
    }
    M().updating = false;
    // Sequenced tweens leave the list too; their sequence keeps them alive.
    std::erase_if(active, [](const std::shared_ptr<TweenCore>& t) {
        return t->killed || t->complete || t->inSequence;
    });
}

} // namespace Engine
