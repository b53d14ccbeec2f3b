#pragma once
// A one-shot timer on the update loop's Update layer (scaled time: it stands still while paused).
//
// Each update adds the frame's scaled time; once the count reaches `interval` the timer calls OnEnd
// (if set) and unregisters itself, so it fires at most once per start and firing does not reset the
// count. `Start` resets the count and registers (a second Start while running registers a second time:
// it is then updated twice per frame until it fires). `Stop` unregisters without resetting.
// A timer made with Create (or any timer owned by a shared_ptr) is kept alive by its registration, so a
// created timer that nobody keeps still fires once. Main thread only.
#include "game/core/UpdateSystem.h"

#include <functional>
#include <memory>

namespace Orvane {

class Timer : public IUpdatable, public std::enable_shared_from_this<Timer> {
public:
    explicit Timer(float interval) : interval(interval) {}

    /// A timer of `duration` seconds calling `onTimerEnd`, already registered and counting from 0.
    static std::shared_ptr<Timer> Create(float duration, std::function<void()> onTimerEnd);

    /// Resets the count to 0 and registers for the Update layer.
    void Start();
    /// Unregisters without resetting the count.
    void Stop();

    float Interval() const { return interval; }
    /// Seconds counted since the last start.
    float Elapsed() const { return timer; }

    /// Called once when the interval has passed (may be empty).
    std::function<void()> OnEnd;

    void UpdateObject(UpdateLayer layer, float deltaTime) override;

private:
    void Register();

    float timer = 0.0f;
    float interval = 0.0f;
};

} // namespace Orvane
