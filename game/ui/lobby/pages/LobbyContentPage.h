#pragma once
// The lobby's content page: the packs of picture levels and their levels.
// Until its system is built the page's template shows the page's title and a line of what will be
// there. The page follows the lobby's page contract (game/ui/lobby/LobbyTabs.h): it lives as long as
// its lobby and is shown and hidden by its tab. Main thread only.
#include "game/ui/lobby/LobbyTabs.h"

namespace Orvane::UI::Lobby::Pages {

class LobbyContentPage : public LobbyPageBase {
    ENGINE_COMPONENT(LobbyContentPage)
public:
    /// Reopens the page on a pack and a level (the lobby coming back after a picture level); kept
    /// until the pack list exists to show it.
    void Restore(int packID, int levelIndex) {
        restoredPackID = packID;
        restoredLevelIndex = levelIndex;
    }
    int RestoredPackID() const { return restoredPackID; }
    int RestoredLevelIndex() const { return restoredLevelIndex; }

private:
    int restoredPackID = -1;
    int restoredLevelIndex = -1;
};

} // namespace Orvane::UI::Lobby::Pages
