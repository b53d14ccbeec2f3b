#pragma once
// The lobby's balls page: the merge board of the balls the cannon fires (buy, merge, sell).
// Until its system is built the page's template shows the page's title and a line of what will be
// there. The page follows the lobby's page contract (game/ui/lobby/LobbyTabs.h): it lives as long as
// its lobby and is shown and hidden by its tab. Main thread only.
#include "game/ui/lobby/LobbyTabs.h"

namespace Orvane::UI::Lobby::Pages {

class LobbyBallsPage : public LobbyPageBase {
    ENGINE_COMPONENT(LobbyBallsPage)
};

} // namespace Orvane::UI::Lobby::Pages
