#pragma once
// Lazily created game state and how tests drop it.
//
// Managers, configuration assets, data banks and the saved progress are created on first use and live
// for the whole run. Each one registers a reset here when it is created; `ResetAll` drops them all,
// newest first, so that a test (or a tool that runs several games in one process) starts from
// nothing. The running game never calls it.
#include <functional>

namespace Orvane {

class Statics {
public:
    /// Registers how to drop one piece of lazily created state (called when it is created).
    static void OnReset(std::function<void()> reset);
    /// Drops every lazily created manager, asset, bank and the progress, newest first.
    static void ResetAll();
};

} // namespace Orvane
