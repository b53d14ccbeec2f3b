#pragma once
// Event trackers: turn one kind of game event into a stream of counts for a daily quest or an
// achievement.
//
// Each quest or achievement configuration owns one tracker object for the whole run; the designer
// picks its kind in the configuration's `eventTracker` field by a type tag:
//     "eventTracker": {"kind": "LaunchBalls"}
// (the class name, "LaunchBallsEventTracker", is accepted too). An unknown or missing kind is a data
// error: the loader logs the file and the JSON path of the entry, and the configuration has no tracker
// (it never counts). The kinds and what each reports through EventFired:
//   ChoiceSkill    1 per perk chosen (PerkSelected)
//   DaySwitch      1 when the game-clock date differs from EventTrackersData.lastDateInGame, which it
//                  then sets to today and saves; checked when started and once a second after that
//   DestroyCubes   1 per destroyed cube (CubeDestroyed)
//   EnemyDeath     1 per EnemyDeath (nothing raises it yet, so this kind never reports)
//   LaunchBalls    1 per ball launched (BallLaunched)
//   LevelComplete  1 per completed level (LevelCompleted, content levels too: owners drop those)
//   SpendHard      the fall of the Hard balance since its last look (gains move the reference point;
//                  changes while stopped are not seen, Start takes the balance afresh)
//   StartLevel     1 per level start (LevelStarted)
// All day-switch trackers share one saved date, so after a change of day only the first one to check
// reports it. Designers use that kind in only one pool (quests or achievements); CheckDaySwitchPools
// reports a breach when the pools load.
//
// Owners add a handler to EventFired, then Start; later remove the handler and Stop. Start on a started
// tracker and Stop on a stopped one do nothing, so a tracker never reports an occurrence twice. A
// tracker that dies started stops itself first. Trackers raise nothing on the bus. Main thread only.
#include "engine/scene/Reflect.h"
#include "game/core/Event.h"
#include "game/core/UpdateSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {
enum class ECurrencyType : int32_t;
namespace Gameplay {
class Cube;
}
} // namespace Orvane

namespace Orvane::EventTrackers {

class EventTrackerBase {
public:
    /// Subscribers receive the amount of each occurrence.
    Event<int32_t> EventFired;

    virtual ~EventTrackerBase() = default;
    EventTrackerBase(const EventTrackerBase&) = delete;
    EventTrackerBase& operator=(const EventTrackerBase&) = delete;

    /// Begins listening (nothing when already started).
    virtual void Start() = 0;
    /// Stops listening (nothing when already stopped).
    virtual void Stop() = 0;
    bool IsStarted() const { return started; }
    /// The type tag designers write ("LaunchBalls").
    virtual std::string_view Kind() const = 0;

protected:
    EventTrackerBase() = default;
    /// Raises EventFired with `amount` if anyone listens.
    virtual void FireEvent(int32_t amount) {
        if (EventFired.ListenerCount() > 0) EventFired.Raise(amount);
    }

    bool started = false;
};

/// A tracker that reports 1 for every raise of one bus event.
template <class... Args> class BusEventTracker : public EventTrackerBase {
public:
    ~BusEventTracker() override { source.UnsubscribeAll(this); }
    void Start() override {
        if (started) return;
        started = true;
        source.Subscribe(this, [this](Args...) { FireEvent(1); });
    }
    void Stop() override {
        if (!started) return;
        started = false;
        source.UnsubscribeAll(this);
    }

protected:
    explicit BusEventTracker(Event<Args...>& source) : source(source) {}

private:
    Event<Args...>& source;
};

class ChoiceSkillEventTracker final : public BusEventTracker<> {
public:
    ChoiceSkillEventTracker();
    std::string_view Kind() const override { return "ChoiceSkill"; }
};

class DestroyCubesEventTracker final : public BusEventTracker<Gameplay::Cube*> {
public:
    DestroyCubesEventTracker();
    std::string_view Kind() const override { return "DestroyCubes"; }
};

class EnemyDeathEventTracker final : public BusEventTracker<> {
public:
    EnemyDeathEventTracker();
    std::string_view Kind() const override { return "EnemyDeath"; }
};

class LaunchBallsEventTracker final : public BusEventTracker<> {
public:
    LaunchBallsEventTracker();
    std::string_view Kind() const override { return "LaunchBalls"; }
};

class LevelCompleteEventTracker final : public BusEventTracker<> {
public:
    LevelCompleteEventTracker();
    std::string_view Kind() const override { return "LevelComplete"; }
};

class StartLevelEventTracker final : public BusEventTracker<> {
public:
    StartLevelEventTracker();
    std::string_view Kind() const override { return "StartLevel"; }
};

class DaySwitchEventTracker final : public EventTrackerBase, public IUpdatable {
public:
    /// Seconds of game time between two date checks.
    static constexpr float TimeUpdateInterval = 1.0f;

    ~DaySwitchEventTracker() override;
    void Start() override;
    void Stop() override;
    std::string_view Kind() const override { return "DaySwitch"; }
    /// Adds the frame time; once a second (the remainder carries over) checks the date.
    void UpdateObject(UpdateLayer updateLayer, float deltaTime) override;

private:
    void CheckDate();

    float timeUpdateIntervalTimer = 0.0f;
};

class SpendHardEventTracker final : public EventTrackerBase {
public:
    ~SpendHardEventTracker() override;
    void Start() override;
    void Stop() override;
    std::string_view Kind() const override { return "SpendHard"; }

private:
    void OnCurrencyAmountChanged(ECurrencyType currency);

    int32_t lastGemsValue = 0;
};

/// A new tracker of the kind named by `tag` (short or class name), or nullptr for an unknown tag.
std::unique_ptr<EventTrackerBase> CreateEventTracker(std::string_view tag);
/// Every short tag, in the order above (for messages and tests).
const std::vector<std::string_view>& EventTrackerKinds();

/// True when `tracker` is of the kind T.
template <class T> bool IsKind(const std::unique_ptr<EventTrackerBase>& tracker) {
    return dynamic_cast<const T*>(tracker.get()) != nullptr;
}

/// Logs an error when both the daily quests and the achievements use the day-switch kind (only one of
/// them would count each new day); true when the rule holds.
bool CheckDaySwitchPools(bool questsUseIt, std::string_view questsFile, bool achievementsUseIt,
                         std::string_view achievementsFile);

} // namespace Orvane::EventTrackers

/// `{"kind": "<tag>"}`; null or a missing field leaves no tracker.
template <> struct Engine::Serializer<std::unique_ptr<Orvane::EventTrackers::EventTrackerBase>> {
    static void Read(const Json& j, std::unique_ptr<Orvane::EventTrackers::EventTrackerBase>& out,
                     ReadContext& ctx);
    static Json Write(const std::unique_ptr<Orvane::EventTrackers::EventTrackerBase>& value, WriteContext&);
};
