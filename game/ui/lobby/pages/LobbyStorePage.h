#pragma once
// The lobby's store page: free coins and gems on timers and coin packs.
// Until its system is built the page's template shows the page's title and a line of what will be
// there. The page follows the lobby's page contract (game/ui/lobby/LobbyTabs.h): it lives as long as
// its lobby and is shown and hidden by its tab. Main thread only.
#include "game/ui/lobby/LobbyTabs.h"

namespace Orvane::UI::Lobby::Pages {

class LobbyStorePage : public LobbyPageBase {
    ENGINE_COMPONENT(LobbyStorePage)
};

} // namespace Orvane::UI::Lobby::Pages
