#pragma once
// The lobby's store page: the free coins and the free gems on their timers, and the coin packs bought
// with gems (template "UI/Lobby/StorePage", whose content is "UI/Templates/Store/StorePage"). The tiles
// do their own work (game/store/ui/StoreContentUI.h); the page only holds them and finds them for
// whoever looks in (the bot, tests). The page follows the lobby's page contract
// (game/ui/lobby/LobbyTabs.h): it lives as long as its lobby and is shown and hidden by its tab, and a
// tile counts down and comes back ready while the page is hidden or shown. Main thread only.
#include "game/ui/lobby/LobbyTabs.h"

namespace Orvane::UI {
class FreeCoinsStoreContentUI;
class FreeGemsStoreContentUI;
class StoreCoinPacksUI;
} // namespace Orvane::UI

namespace Orvane::UI::Lobby::Pages {

class LobbyStorePage : public LobbyPageBase {
    ENGINE_COMPONENT(LobbyStorePage)
public:
    /// The free coins tile, or nullptr.
    FreeCoinsStoreContentUI* FreeCoins() const;
    /// The free gems tile, or nullptr.
    FreeGemsStoreContentUI* FreeGems() const;
    /// The coin packs, or nullptr.
    StoreCoinPacksUI* CoinPacks() const;
};

} // namespace Orvane::UI::Lobby::Pages
