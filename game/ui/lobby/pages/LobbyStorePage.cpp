/*
 * Finds the two free-currency tiles and the coin packs by searching the page's children by
 * component type on each call, so no pointer is cached that could go stale when a tile is
 * destroyed.
 */
#include "game/ui/lobby/pages/LobbyStorePage.h"

#include "engine/scene/GameObject.h"
#include "game/store/ui/StoreContentUI.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::Pages::LobbyStorePage);

namespace Orvane::UI::Lobby::Pages {

FreeCoinsStoreContentUI* LobbyStorePage::FreeCoins() const {
    return GetGameObject().GetComponentInChildren<FreeCoinsStoreContentUI>(true);
}

FreeGemsStoreContentUI* LobbyStorePage::FreeGems() const {
    return GetGameObject().GetComponentInChildren<FreeGemsStoreContentUI>(true);
}

StoreCoinPacksUI* LobbyStorePage::CoinPacks() const {
    return GetGameObject().GetComponentInChildren<StoreCoinPacksUI>(true);
}

} // namespace Orvane::UI::Lobby::Pages
