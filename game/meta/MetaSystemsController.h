#pragma once
// The one authority on whether a lobby system is open, and the one-time announcement of each system.
//
//   IsMetaSystemAvailable(type)       completedLevels >= GetCompletedLevelsToUnlock(type)
//   GetCompletedLevelsToUnlock(type)  levelToUnlock of the system's first entry, minus 1: the number of
//                                     completed levels at which it opens; a system without an entry is
//                                     a configuration error (reported once) and never opens
// Availability is never stored: it follows completedLevels on every question, so lowering that number
// (debug tools) closes systems again for every asker. The store tab is no system of this list.
//
// Announcing: on every LobbyScreenActivated (subscribed at Initialize, for the whole run) the entries
// are walked in array order and each system that is open, not yet presented (the saved
// presentedMetaSystems) and not already queued in this run (launchedProcesses) is queued in the lobby
// queue with priority 1500, completing on start. When it runs, the presenter shows the announcement
// (the lobby's NewMetaSystemScreen, set at start-up) and then the system is recorded as presented and
// the progress saved. So each system is announced once per player, several systems opening together
// are announced one after another in array order, each once the lobby is on top again, and a queued
// announcement lost with the end of a run is queued again at the next start. Without a presenter the
// presentation is only recorded. Main thread only.
#include "game/meta/MetaSystemsParameters.h"
#include "game/progress/MetaSystemsData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Orvane::MetaSystems {

class MetaSystemsController {
public:
    /// Priority of an announcement in the lobby queue (before tutorials and the daily popups).
    static constexpr int32_t PresentationPriority = 1500;

    /// Shows the announcement of one system.
    using Presenter = std::function<void(const MetaSystemInfo&)>;

    MetaSystemsController() = default;
    ~MetaSystemsController();
    MetaSystemsController(const MetaSystemsController&) = delete;
    MetaSystemsController& operator=(const MetaSystemsController&) = delete;

    /// Takes the parameters and the saved record and listens to LobbyScreenActivated (start-up, once).
    void Initialize();
    /// Sets what shows an announcement (none: the presentation is only recorded).
    void SetPresenter(Presenter value) { presenter = std::move(value); }

    /// Whether the system is open for the player's completed levels.
    bool IsMetaSystemAvailable(EMetaSystemType type) const;
    /// Completed levels at which the system opens (INT32_MAX for a system without an entry).
    int32_t GetCompletedLevelsToUnlock(EMetaSystemType type) const;
    /// Systems queued for announcement in this run, in order.
    const std::vector<EMetaSystemType>& LaunchedProcesses() const { return launchedProcesses; }

private:
    const MetaSystemsParameters& Parameters() const;
    MetaSystemsData& Data() const;
    void OnLobbyScreenActivated();
    void PresentMetaSystem(const MetaSystemInfo& info);

    std::vector<EMetaSystemType> launchedProcesses;
    Presenter presenter;
    bool initialized = false;
    mutable std::vector<EMetaSystemType> reportedMissing;
};

} // namespace Orvane::MetaSystems
