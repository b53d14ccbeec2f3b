/*
 * Decides from the player's completed levels which lobby systems are open, and queues a one-time
 * announcement for those that have opened. A lobby activation walks the configured entries, skips
 * the ones already recorded or queued in this run, and hands the rest to the lobby queue. The
 * queued step later shows the announcement and records it, which stops it from being queued in
 * later runs.
 */
#include "game/meta/MetaSystemsController.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/LobbyScreenQueueManager.h"

#include <algorithm>
#include <climits>

namespace Orvane::MetaSystems {

namespace {
bool Contains(const std::vector<EMetaSystemType>& list, EMetaSystemType type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Parameters

const MetaSystemInfo* MetaSystemsParameters::Find(EMetaSystemType type) const {
    for (const MetaSystemInfo& info : metaSystems)
        if (info.type == type) return &info;
    return nullptr;
}

// Only reports: the entries stay as loaded, so a repeated one remains in the list and Find passes
// over it by returning the first match.
void MetaSystemsParameters::Validate(std::string_view file) const {
    std::vector<EMetaSystemType> seen;
    for (size_t i = 0; i < metaSystems.size(); ++i) {
        const MetaSystemInfo& info = metaSystems[i];
        if (Contains(seen, info.type))
            Engine::Log::Warn("{}: /metaSystems/{}/type: {} is listed before; this entry is ignored", file, i,
                              Engine::EnumName(info.type));
        seen.push_back(info.type);
        if (info.name.empty())
            Engine::Log::Warn("{}: /metaSystems/{}/name: empty; the announcement has no title", file, i);
    }
    // The systems are named by hand here; one left out of this list would go unreported when its
    // entry is missing.
    for (EMetaSystemType type :
         {EMetaSystemType::DailyRewards, EMetaSystemType::DailyQuests, EMetaSystemType::Achievements,
          EMetaSystemType::Upgrades, EMetaSystemType::Balls, EMetaSystemType::BattlePass,
          EMetaSystemType::Content})
        if (!Contains(seen, type))
            Engine::Log::Error("{}: /metaSystems: no entry for {}; that system never opens", file,
                               Engine::EnumName(type));
}

// ---------------------------------------------------------------------------------------------
// Controller

MetaSystemsController::~MetaSystemsController() {
    EventBus::LobbyScreenActivated.Unsubscribe(this, &MetaSystemsController::OnLobbyScreenActivated);
}

void MetaSystemsController::Initialize() {
    // The asset and the record are read through Global on every use rather than kept: both are made
    // on first use and a test may drop them.
    Parameters();
    if (initialized) return;
    initialized = true;
    EventBus::LobbyScreenActivated.Subscribe(this, &MetaSystemsController::OnLobbyScreenActivated);
}

const MetaSystemsParameters& MetaSystemsController::Parameters() const {
    return Global::MetaSystemsParameters();
}

MetaSystemsData& MetaSystemsController::Data() const {
    return Global::PlayerProgress().MetaSystemsData();
}

int32_t MetaSystemsController::GetCompletedLevelsToUnlock(EMetaSystemType type) const {
    // Subtracting 1 from INT32_MIN would overflow, so that value passes through. Otherwise level 3
    // gives 2, and level 1 gives 0, which is open on a new game.
    if (const MetaSystemInfo* info = Parameters().Find(type))
        return info->levelToUnlock == INT32_MIN ? INT32_MIN : info->levelToUnlock - 1;
    // Availability is asked repeatedly, so a type is logged the first time only; the list is
    // mutable because this method is const.
    if (!Contains(reportedMissing, type)) {
        reportedMissing.push_back(type);
        Engine::Log::Error("{}: no entry for {}; it stays closed", MetaSystemsParameters::ResourcePath(),
                           Engine::EnumName(type));
    }
    return INT32_MAX;
}

bool MetaSystemsController::IsMetaSystemAvailable(EMetaSystemType type) const {
    const int32_t unlock = GetCompletedLevelsToUnlock(type);
    // INT32_MAX marks a system without an entry; testing it separately keeps that system closed
    // whatever the completed count is.
    return unlock != INT32_MAX && Global::PlayerProgress().CompletedLevels() >= unlock;
}

void MetaSystemsController::OnLobbyScreenActivated() {
    const MetaSystemsData& record = Data();
    for (const MetaSystemInfo& info : Parameters().MetaSystems()) {
        // A repeated entry is ignored: the first one decides (and was presented, or queued, with it).
        if (Parameters().Find(info.type) != &info) continue;
        if (record.IsMetaSystemPresented(info.type) || Contains(launchedProcesses, info.type)) continue;
        if (!IsMetaSystemAvailable(info.type)) continue;
        PresentMetaSystem(info);
    }
}

void MetaSystemsController::PresentMetaSystem(const MetaSystemInfo& info) {
    // Marked before queueing, so another lobby activation while the announcement still waits does
    // not queue it again.
    launchedProcesses.push_back(info.type);
    Global::LobbyScreenQueueManager().EnqueueProcess(
        [shown = info] {
            // The step runs later than the call that queued it, so it holds a copy of the entry
            // and looks the controller up again instead of keeping pointers to either.
            MetaSystemsController& controller = Global::MetaSystemsController();
            if (controller.presenter) controller.presenter(shown);
            controller.Data().AddMetaSystem(shown.type);
        },
        PresentationPriority, true);
}

} // namespace Orvane::MetaSystems
