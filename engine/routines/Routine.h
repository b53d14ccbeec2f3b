#pragma once
// Resumable routines on C++20 coroutines.
//
//     Engine::Routine Blink(Engine::Ref<Lamp> lamp) {
//         for (int i = 0; i < 3; ++i) {
//             co_await Engine::Wait::Seconds(0.5f);   // scaled time: stands still while paused
//             if (lamp) lamp->Toggle();
//         }
//     }
//     component->StartRoutine(Blink(lamp));
//
// A routine runs at once up to its first wait. It is resumed by the engine:
// frame waits, seconds and conditions after the frame's Update, end-of-frame
// waits after rendering. A routine started on a component stops (its frame is
// destroyed, so locals are released) when that component is disabled or
// destroyed, or through its handle. Awaiting another Routine runs it as a
// child; the parent continues when the child ends. An exception escaping a
// routine is logged and ends it.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Handle.h"

namespace Engine {

class Component;
class AsyncOperation;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

/// Identifies a started routine; stale once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id(id) {}
    bool IsRunning() const;
    void Stop() const;
    uint64_t Id() const { return id; }
    explicit operator bool() const { return IsRunning(); }

private:
    uint64_t id = 0;
};

class Routines {
public:
    /// Starts a routine; with an owner it stops when the owner is disabled or destroyed.
    static RoutineHandle Start(Routine routine, Component* owner = nullptr);
    static void Stop(const RoutineHandle& handle);
    static void StopOwnedBy(const Component* owner);
    /// Number of routines not yet ended.
    static int RunningCount();
    /// Stops every routine (tests, shutdown).
    static void Clear();

    // Driven by the app loop.
    static void ResumeAfterUpdate();
    static void ResumeAtEndOfFrame();
};

namespace Wait {

enum class Kind { None, NextFrame, Seconds, SecondsUnscaled, EndOfFrame, Until, Operation };

struct Awaiter {
    Kind kind = Kind::None;
    double seconds = 0;
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

/// Waits the given seconds of scaled time (0 waits until the next resume point).
inline Awaiter Seconds(float s) { return {Kind::Seconds, s, {}, {}}; }
/// Waits the given seconds of unscaled time (runs while paused).
inline Awaiter SecondsUnscaled(float s) { return {Kind::SecondsUnscaled, s, {}, {}}; }
/// Waits for the next frame.
inline Awaiter NextFrame() { return {Kind::NextFrame, 0, {}, {}}; }
/// Waits until the end of this frame, after rendering.
inline Awaiter EndOfFrame() { return {Kind::EndOfFrame, 0, {}, {}}; }
/// Waits until the condition holds, checked once per frame from the next frame on.
inline Awaiter Until(std::function<bool()> condition) { return {Kind::Until, 0, std::move(condition), {}}; }
/// Waits while the condition holds.
inline Awaiter While(std::function<bool()> condition) {
    return {Kind::Until, 0, [c = std::move(condition)] { return !c(); }, {}};
}
/// Waits until a scene load or unload has finished.
inline Awaiter For(std::shared_ptr<AsyncOperation> op) { return {Kind::Operation, 0, {}, std::move(op)}; }

} // namespace Wait

} // namespace Engine
