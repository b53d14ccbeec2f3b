/*
 * Holds waiting lobby processes and starts at most one per late update. A process moves from the
 * waiting list to the current slot, runs there, and blocks the others until it is released, either
 * by its own Run or by its owner. The current process is never in the waiting list at the same
 * time, which is what release and dequeue rely on.
 */
#include "game/ui/LobbyScreenQueueManager.h"

#include "game/core/Global.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace Orvane::UI::Lobby {

void LobbyScreenQueueManager::ProcessInfo::Run() {
    if (Callback) Callback();
    // If the callback has already released this process, this second release finds it neither
    // current nor waiting and does nothing.
    if (CompleteOnStart) Release();
}

void LobbyScreenQueueManager::ProcessInfo::Release() {
    Global::LobbyScreenQueueManager().ReleaseProcess(this);
}

void LobbyScreenQueueManager::Initialize() {
    if (initialized) return;
    initialized = true;
    UpdateSystem::AddToUpdate(this, UpdateLayer::LateUpdate);
}

LobbyScreenQueueManager::Process LobbyScreenQueueManager::EnqueueProcess(std::function<void()> callback,
                                                                         int32_t priority,
                                                                         bool completeOnStart) {
    auto process = std::make_shared<ProcessInfo>();
    process->Callback = std::move(callback);
    process->Priority = priority;
    process->CompleteOnStart = completeOnStart;
    processes.push_back(process);
    return process;
}

// The pointer is only compared, never dereferenced, so a process the queue no longer knows is
// simply not found.
void LobbyScreenQueueManager::ReleaseProcess(const ProcessInfo* process) {
    if (!process) return;
    if (currentProcess.get() == process) {
        currentProcess.reset();
        return;
    }
    std::erase_if(processes, [process](const Process& p) { return p.get() == process; });
}

bool LobbyScreenQueueManager::IsLobbyScreenActive() {
    const UIController* ui = Global::UIController();
    return ui && ui->IsLobbyScreenActive();
}

void LobbyScreenQueueManager::TryToDequeueNextProcces() {
    if (!IsLobbyScreenActive() || currentProcess || processes.empty()) return;
    // The largest priority; the first enqueued among equals (what a stable descending sort puts first).
    auto next = processes.begin();
    for (auto it = processes.begin(); it != processes.end(); ++it)
        if ((*it)->Priority > (*next)->Priority) next = it;
    // Held here as well: the process may release itself (and so drop the queue's handle) while it runs.
    const Process running = *next;
    currentProcess = running;
    // Erased before Run because the callback may enqueue: push_back can reallocate the vector and
    // invalidate `next`.
    processes.erase(next);
    running->Run();
}

void LobbyScreenQueueManager::UpdateObject(UpdateLayer layer, float) {
    if (layer == UpdateLayer::LateUpdate) TryToDequeueNextProcces();
}

} // namespace Orvane::UI::Lobby
