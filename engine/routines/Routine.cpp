/*
 * Runs coroutines cooperatively. Each started routine has a RoutineState that owns the root frame
 * and points at the leaf, the innermost coroutine to resume next. Start runs the first step at
 * once; afterwards ResumeAfterUpdate and ResumeAtEndOfFrame test the recorded wait and resume what
 * is ready. Awaiting a child moves the leaf down, and the child's end moves it back to the parent.
 * Ended states stay in the list until Compact removes them.
 */
#include "engine/routines/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <exception>
#include <unordered_map>
#include <vector>

namespace Engine {

struct RoutineState {
    uint64_t id = 0;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    ObjectId owner;
    bool hasOwner = false;
    // True while the routine's code is on the call stack; its frame must not be destroyed then.
    bool running = false;
    bool ended = false;
    Wait::Awaiter wait;
    int64_t suspendFrame = 0;
    double elapsed = 0;
};

namespace {

struct Scheduler {
    // Held by unique_ptr so that a state keeps its address when the vector grows: byId and the
    // promises store raw pointers to it.
    std::vector<std::unique_ptr<RoutineState>> states;
    std::unordered_map<uint64_t, RoutineState*> byId;
    uint64_t nextId = 1;
    bool needsCompaction = false;
};

Scheduler& S() {
    static Scheduler s;
    return s;
}

// A routine that stops itself is only marked here, because destroying a coroutine that is not
// suspended is undefined behaviour. RunStep destroys the frame once control is back.
void End(RoutineState& st) {
    if (st.ended) return;
    st.ended = true;
    S().byId.erase(st.id);
    S().needsCompaction = true;
    if (!st.running && st.root) {
        st.root.destroy();
        st.root = nullptr;
    }
}

void RunStep(RoutineState& st) {
    st.running = true;
    st.wait = {};
    st.leaf.resume();
    st.running = false;
    if (st.ended || st.root.done()) {
        // An exception sets only the flag, so End must still run to drop the id and the frame.
        // After a Stop from inside the routine, the second erase finds nothing.
        st.ended = false; // let End do the bookkeeping once
        End(st);
        if (st.root) {
            st.root.destroy();
            st.root = nullptr;
        }
    }
}

// Looks the owner up by id each time instead of keeping a pointer that could dangle.
bool OwnerGone(const RoutineState& st) {
    if (!st.hasOwner) return false;
    auto* c = static_cast<Component*>(ObjectTable::Resolve(st.owner));
    return c == nullptr || c->IsDestroying() || !c->IsActiveAndEnabled();
}

void Compact() {
    Scheduler& s = S();
    if (!s.needsCompaction) return;
    // A running state stays because RunStep still uses it; the End call there raises the flag
    // again.
    std::erase_if(s.states,
                  [](const std::unique_ptr<RoutineState>& st) { return st->ended && !st->running; });
    s.needsCompaction = false;
}

template <class Ready> void ResumeWhere(Ready ready) {
    Scheduler& s = S();
    // Fixed before the loop: routines started during this pass have already run their first step
    // in Start and wait for the next pass. Indexing is needed because such a start can reallocate
    // the vector.
    size_t count = s.states.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* st = s.states[i].get();
        if (st->ended || st->running) continue;
        if (OwnerGone(*st)) {
            End(*st);
            continue;
        }
        if (ready(*st)) RunStep(*st);
    }
    Compact();
}

} // namespace

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // Returning the parent's handle resumes it within the same step. A root has no parent, and the
    // no-op coroutine gives control back to RunStep.
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
    // Ends the whole routine, parents included: they cannot go on without the child.
    if (state) state->ended = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

// The child shares its parent's state, so a wait inside the child suspends the whole routine.
// Returning the child's handle starts it immediately.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    handle.promise().state = parent.promise().state;
    handle.promise().continuation = parent;
    if (handle.promise().state) handle.promise().state->leaf = handle;
    return handle;
}

bool RoutineHandle::IsRunning() const {
    return id != 0 && S().byId.count(id) != 0;
}
void RoutineHandle::Stop() const {
    Routines::Stop(*this);
}

RoutineHandle Routines::Start(Routine routine, Component* owner) {
    // Release hands the frame over to this function, so the refusal below has to destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner && !owner->IsActiveAndEnabled()) {
        Log::Warn("routine not started: its owner is disabled");
        h.destroy();
        return {};
    }
    Scheduler& s = S();
    auto st = std::make_unique<RoutineState>();
    st->id = s.nextId++;
    st->root = h;
    st->leaf = h;
    if (owner) {
        st->owner = owner->Id();
        st->hasOwner = true;
    }
    h.promise().state = st.get();
    RoutineState* raw = st.get();
    s.byId[raw->id] = raw;
    s.states.push_back(std::move(st));
    uint64_t id = raw->id;
    RunStep(*raw);
    // Reading raw is still possible after the routine ended, as Start does not compact. Id 0 tells
    // the caller that nothing is left running.
    return RoutineHandle(raw->ended ? 0 : id);
}

void Routines::Stop(const RoutineHandle& handle) {
    auto it = S().byId.find(handle.Id());
    if (it != S().byId.end()) End(*it->second);
}

void Routines::StopOwnedBy(const Component* owner) {
    if (!owner) return;
    ObjectId id = owner->Id();
    for (auto& st : S().states)
        if (st->hasOwner && st->owner == id && !st->ended) End(*st);
}

int Routines::RunningCount() {
    return static_cast<int>(S().byId.size());
}

void Routines::Clear() {
    Scheduler& s = S();
    for (auto& st : s.states)
        End(*st);
    Compact();
}

void Routines::ResumeAfterUpdate() {
    const int64_t frame = Time::FrameCount();
    const double dt = Time::DeltaTime();
    const double udt = Time::UnscaledDeltaTime();
    ResumeWhere([&](RoutineState& st) {
        // A wait begun in frame 10 is first tested in frame 11, so the frame it began in adds no
        // time.
        if (frame <= st.suspendFrame) return false;
        switch (st.wait.kind) {
        case Wait::Kind::NextFrame:
            return true;
        case Wait::Kind::Seconds:
            st.elapsed += dt;
            // The margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0 and
            // would otherwise cost an eleventh frame.
            return st.elapsed + 1e-6 >= st.wait.seconds;
        case Wait::Kind::SecondsUnscaled:
            st.elapsed += udt;
            return st.elapsed + 1e-6 >= st.wait.seconds;
        case Wait::Kind::Until:
            // A missing condition counts as met, as does a missing operation below, so the routine
            // does not wait forever.
            return !st.wait.condition || st.wait.condition();
        case Wait::Kind::Operation:
            return !st.wait.operation || st.wait.operation->IsDone();
        default:
            return false;
        }
    });
}

void Routines::ResumeAtEndOfFrame() {
    // Has no frame test, so a wait begun during this frame's update ends in the same frame.
    ResumeWhere([](RoutineState& st) { return st.wait.kind == Wait::Kind::EndOfFrame; });
}

namespace Wait {

void Awaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* st = h.promise().state;
    if (!st) return;
    // The next resume must continue in the coroutine that waits, which may be a nested child and
    // not the root.
    st->leaf = h;
    st->wait = *this;
    st->suspendFrame = Time::FrameCount();
    st->elapsed = 0;
}

} // namespace Wait

// The component's routine API lives here, above the scene, so that the scene needs nothing of routines.
RoutineHandle Component::StartRoutine(Routine routine) {
    return Routines::Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    Routines::Stop(handle);
}

void Component::StopAllRoutines() {
    Routines::StopOwnedBy(this);
}

namespace {
// A disabled or destroyed component's routines stop with it.
[[maybe_unused]] const bool kRetireHooked = (World::SetRetireHook(&Routines::StopOwnedBy), true);
} // namespace

} // namespace Engine
