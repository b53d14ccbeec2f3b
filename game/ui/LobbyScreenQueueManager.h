#pragma once
// The lobby's popup queue: several systems want to put something in front of the player when the
// lobby comes up (a newly opened system, a tutorial, the daily reward, a new battle-pass season); the
// queue runs them one at a time, the highest priority first, and only while the lobby is the top-most
// screen (UIController::IsLobbyScreenActive).
//
//   EnqueueProcess(callback, priority, completeOnStart)   appends a waiting process and returns it;
//                                                          it never runs inside the call
//   once per frame, in the late update (TryToDequeueNextProcces):
//       nothing while the lobby is not top-most, while a process is current, or with none waiting;
//       else the waiting process with the largest priority (the first enqueued among equals) becomes
//       current, leaves the waiting list and runs
//   ProcessInfo::Run          the callback (if any); then, with CompleteOnStart, its own release
//   ReleaseProcess(p)         the current process: the queue is free again (from the next frame);
//                             a waiting one: removed unrun; any other: nothing
// So at most one process starts per frame, the processes enqueued within one frame compete by
// priority whatever the order of their owners, and a process whose callback shows a popup holds the
// next one until that popup has hidden (the lobby is not top-most meanwhile). A process that does not
// complete on start (a tutorial) blocks the queue until its owner releases it, with no time-out.
// Nothing of the queue is saved: owners enqueue again at a later lobby activation.
//
// Typical owner, from its LobbyScreenActivated handler:
//     auto& queue = Global::LobbyScreenQueueManager();
//     queue.EnqueueProcess([] { Global::UIController()->ShowScreen<DailyRewardsPopup>(); }, 0, true);
// A process handle may be kept to release it later (a tutorial when it ends). The queue joins the
// update loop at Initialize (start-up); without a dispatcher nothing is dequeued. Main thread only.
#include "game/core/Singleton.h"
#include "game/core/UpdateSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Orvane::UI::Lobby {

class LobbyScreenQueueManager : public Singleton<LobbyScreenQueueManager>, public IUpdatable {
public:
    /// One queued process.
    struct ProcessInfo {
        /// What the process does when it runs (shows a popup, starts a tutorial).
        std::function<void()> Callback;
        /// Larger runs first.
        int32_t Priority = 0;
        /// True: released as soon as the callback has returned; false: blocks until Release.
        bool CompleteOnStart = true;

        /// Runs the callback, then releases the process when it completes on start.
        void Run();
        /// Releases this process from the queue (current: frees the queue; waiting: cancels it).
        void Release();
    };
    using Process = std::shared_ptr<ProcessInfo>;

    LobbyScreenQueueManager() = default;
    LobbyScreenQueueManager(const LobbyScreenQueueManager&) = delete;
    LobbyScreenQueueManager& operator=(const LobbyScreenQueueManager&) = delete;

    /// Joins the late update (once; start-up).
    void Initialize();
    /// Appends a waiting process; it runs on a later frame.
    Process EnqueueProcess(std::function<void()> callback, int32_t priority, bool completeOnStart);
    /// Frees the queue (the current process) or cancels a waiting one; nothing for any other.
    void ReleaseProcess(const ProcessInfo* process);
    /// Whether the lobby is the top-most screen.
    static bool IsLobbyScreenActive();

    /// The waiting processes, in the order they were enqueued.
    const std::vector<Process>& Processes() const { return processes; }
    /// The process that has run and not been released, or null.
    const Process& CurrentProcess() const { return currentProcess; }
    /// No process waiting and none current.
    bool IsIdle() const { return !currentProcess && processes.empty(); }

    /// Starts the next process when the lobby is top-most and the queue is free.
    void TryToDequeueNextProcces();
    void UpdateObject(UpdateLayer layer, float deltaTime) override;

private:
    std::vector<Process> processes;
    Process currentProcess;
    bool initialized = false;
};

} // namespace Orvane::UI::Lobby
