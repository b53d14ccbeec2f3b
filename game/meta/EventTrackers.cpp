/*
 * Turns game events into amounts raised through EventFired, and builds trackers from their
 * configured kind. Most kinds forward one bus event through BusEventTracker; the day switch polls
 * the saved date, and the spending tracker compares balances. The serializer reads a tag, finds it
 * in the table of kinds and creates a stopped tracker, which its owner must Start. Writing goes
 * the other way, from the tracker's Kind to the tag.
 */
#include "game/meta/EventTrackers.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <functional>

namespace Orvane::EventTrackers {

// These constructors only bind the bus event to listen to; the subscription is made in Start.
ChoiceSkillEventTracker::ChoiceSkillEventTracker() : BusEventTracker(EventBus::PerkSelected) {}
DestroyCubesEventTracker::DestroyCubesEventTracker() : BusEventTracker(EventBus::CubeDestroyed) {}
EnemyDeathEventTracker::EnemyDeathEventTracker() : BusEventTracker(EventBus::EnemyDeath) {}
LaunchBallsEventTracker::LaunchBallsEventTracker() : BusEventTracker(EventBus::BallLaunched) {}
LevelCompleteEventTracker::LevelCompleteEventTracker() : BusEventTracker(EventBus::LevelCompleted) {}
StartLevelEventTracker::StartLevelEventTracker() : BusEventTracker(EventBus::LevelStarted) {}

// ---------------------------------------------------------------------------------------------
// Day switch

DaySwitchEventTracker::~DaySwitchEventTracker() {
    // Takes the tracker out of the update layer if it is still started, so no tick reaches a
    // destroyed object.
    Stop();
}

void DaySwitchEventTracker::Start() {
    if (started) return;
    started = true;
    // Registered before the first check: an owner that stops the tracker from inside that check (its
    // quest completes on the spot) must find nothing left registered.
    UpdateSystem::AddToUpdate(this, UpdateLayer::Update);
    CheckDate();
}

void DaySwitchEventTracker::Stop() {
    if (!started) return;
    started = false;
    UpdateSystem::RemoveFromUpdate(this, UpdateLayer::Update);
}

// The remainder carries over, so 1.3 s makes one check and leaves 0.3 s. Neither Stop nor Start
// clears the timer, so a restarted tracker resumes from the old remainder; Start makes its own
// check anyway.
void DaySwitchEventTracker::UpdateObject(UpdateLayer, float deltaTime) {
    timeUpdateIntervalTimer += deltaTime;
    if (timeUpdateIntervalTimer < TimeUpdateInterval) return;
    timeUpdateIntervalTimer -= TimeUpdateInterval;
    CheckDate();
}

void DaySwitchEventTracker::CheckDate() {
    EventTrackersData& data = Global::PlayerProgress().EventTrackersData();
    if (data.LastDateInGame() == TimeManager::CurrentDate()) return;
    // The date is stored before the event fires. A handler that starts another day-switch tracker
    // then finds today already recorded, and the day is not reported twice.
    data.ResetLastDateInGame();
    FireEvent(1);
}

// ---------------------------------------------------------------------------------------------
// Gems spent

SpendHardEventTracker::~SpendHardEventTracker() {
    EventBus::CurrencyAmountChanged.UnsubscribeAll(this);
}

void SpendHardEventTracker::Start() {
    if (started) return;
    started = true;
    // The reference balance is taken before subscribing, so the first change is measured from the
    // balance at Start and not from an earlier run of the tracker.
    lastGemsValue = CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard);
    EventBus::CurrencyAmountChanged.Subscribe(this, &SpendHardEventTracker::OnCurrencyAmountChanged);
}

void SpendHardEventTracker::Stop() {
    if (!started) return;
    started = false;
    EventBus::CurrencyAmountChanged.UnsubscribeAll(this);
}

// Reports falls only, but moves the reference on gains too: 100 to 150 reports nothing, then 150
// to 120 reports 30.
void SpendHardEventTracker::OnCurrencyAmountChanged(ECurrencyType currency) {
    if (currency != ECurrencyType::Hard) return;
    const int32_t gems = CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard);
    const int32_t before = lastGemsValue;
    // Updated before FireEvent, so a handler that changes the balance and re-enters here is
    // measured from the new value and the same fall is not counted again.
    lastGemsValue = gems;
    if (gems < before) FireEvent(SubtractSaturated(before, gems));
}

// ---------------------------------------------------------------------------------------------
// Kinds by tag

namespace {

// One row of the kind table: the two accepted spellings and a factory that hides the concrete
// type. The views must refer to text that outlives the table, as string literals do.
struct KindEntry {
    std::string_view tag;
    std::string_view className;
    std::function<std::unique_ptr<EventTrackerBase>()> create;
};

template <class T> KindEntry Entry(std::string_view tag, std::string_view className) {
    return {tag, className, [] { return std::make_unique<T>(); }};
}

// Built on first use, so it is ready even when called during static initialization. A new kind
// needs a row here, with a tag equal to what its Kind returns, or written data will not read back.
const std::vector<KindEntry>& Kinds() {
    static const std::vector<KindEntry> kinds = {
        Entry<ChoiceSkillEventTracker>("ChoiceSkill", "ChoiceSkillEventTracker"),
        Entry<DaySwitchEventTracker>("DaySwitch", "DaySwitchEventTracker"),
        Entry<DestroyCubesEventTracker>("DestroyCubes", "DestroyCubesEventTracker"),
        Entry<EnemyDeathEventTracker>("EnemyDeath", "EnemyDeathEventTracker"),
        Entry<LaunchBallsEventTracker>("LaunchBalls", "LaunchBallsEventTracker"),
        Entry<LevelCompleteEventTracker>("LevelComplete", "LevelCompleteEventTracker"),
        Entry<SpendHardEventTracker>("SpendHard", "SpendHardEventTracker"),
        Entry<StartLevelEventTracker>("StartLevel", "StartLevelEventTracker"),
    };
    return kinds;
}

} // namespace

// The match is exact, case included: "LaunchBalls" and "LaunchBallsEventTracker" both work,
// "launchballs" gives nullptr.
std::unique_ptr<EventTrackerBase> CreateEventTracker(std::string_view tag) {
    for (const KindEntry& k : Kinds())
        if (k.tag == tag || k.className == tag) return k.create();
    return nullptr;
}

// Collected once from the table, so the list of known kinds in error messages follows it in
// content and order.
const std::vector<std::string_view>& EventTrackerKinds() {
    static const std::vector<std::string_view> tags = [] {
        std::vector<std::string_view> t;
        for (const KindEntry& k : Kinds())
            t.push_back(k.tag);
        return t;
    }();
    return tags;
}

bool CheckDaySwitchPools(bool questsUseIt, std::string_view questsFile, bool achievementsUseIt,
                         std::string_view achievementsFile) {
    // Use in one pool, or in neither, keeps the rule; only both together log the error.
    if (!(questsUseIt && achievementsUseIt)) return true;
    Engine::Log::Error("{} and {} both use the DaySwitch tracker: they share one saved date, so only one "
                       "of them counts each new day; keep that kind in one of the two",
                       questsFile, achievementsFile);
    return false;
}

} // namespace Orvane::EventTrackers

namespace Engine {

using Orvane::EventTrackers::EventTrackerBase;

void Serializer<std::unique_ptr<EventTrackerBase>>::Read(const Json& j,
                                                         std::unique_ptr<EventTrackerBase>& out,
                                                         ReadContext& ctx) {
    // Cleared first, so each early return below leaves no tracker, even when the target held one.
    // Null is accepted silently; other non-objects are errors.
    out.reset();
    if (j.is_null()) return;
    if (!j.is_object()) {
        ctx.Error(fmt::format("expected a tracker such as {{\"kind\": \"LaunchBalls\"}}, found {}",
                              JsonKindName(j)));
        return;
    }
    auto kind = j.find("kind");
    if (kind == j.end() || !kind->is_string()) {
        ctx.Error("the tracker has no \"kind\"");
        return;
    }
    const std::string& tag = kind->get_ref<const std::string&>();
    out = Orvane::EventTrackers::CreateEventTracker(tag);
    if (!out) {
        // The scope adds "kind" to the path, so the error points at the field and not at the whole
        // tracker.
        ReadScope scope(ctx, "kind");
        ctx.Error(fmt::format("unknown tracker kind \"{}\" (known: {})", tag,
                              fmt::join(Orvane::EventTrackers::EventTrackerKinds(), ", ")));
        return;
    }
    // Stray fields are reported only on request, and the tracker already created is kept.
    if (ctx.reportUnknownKeys)
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "kind") {
                ReadScope scope(ctx, it.key());
                ctx.Error("unknown field");
            }
}

// No tracker becomes null, which Read accepts again. The short tag is written even when the data
// used the class name, so "LaunchBallsEventTracker" comes back as "LaunchBalls".
Json Serializer<std::unique_ptr<EventTrackerBase>>::Write(const std::unique_ptr<EventTrackerBase>& value,
                                                          WriteContext&) {
    if (!value) return nullptr;
    Json o = Json::object();
    o["kind"] = std::string(value->Kind());
    return o;
}

} // namespace Engine
