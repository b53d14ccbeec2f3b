#pragma once
// The list of the bot's lobby chores (LobbyChore.h), in the order the bot does them.
#include "game/debug/LobbyChore.h"

#include <memory>
#include <vector>

namespace Orvane::Debug {

/// A fresh set of the chores, in their order.
std::vector<std::unique_ptr<LobbyChore>> MakeLobbyChores();

} // namespace Orvane::Debug
