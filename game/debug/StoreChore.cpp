#include "game/debug/StoreChore.h"

#include "engine/core/Log.h"
#include "game/core/Global.h"
#include "game/debug/BotTaps.h"
#include "game/store/StoreManager.h"
#include "game/store/ui/StoreContentUI.h"
#include "game/ui/RewardedPromoScreen.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyStorePage.h"

namespace Orvane::Debug {

namespace {
/// Steps (taps) one reward may take before the chore gives up for this visit.
constexpr int StepsPerReward = 8;

int ReadyRewards() {
    const Store::StoreManager& store = Global::StoreManager();
    return (store.IsFreeCoinsReady() ? 1 : 0) + (store.IsFreeGemsReady() ? 1 : 0);
}
} // namespace

void StoreChore::Begin(UI::LobbyScreen&) {
    steps = 0;
    ready = ReadyRewards();
}

bool StoreChore::Handles(const UI::ScreenBase& screen) const {
    // The video this chore asked for: watched to its end, never closed early.
    return dynamic_cast<const UI::RewardedPromoScreen*>(&screen) != nullptr;
}

ChoreStep StoreChore::Next(AutoplayBot&, UI::LobbyScreen& lobby, glm::vec2& point) {
    if (UI::UIController* ui = Global::UIController(); ui && !ui->IsLobbyScreenActive())
        return ChoreStep::Wait;
    if (ReadyRewards() != ready) {
        ready = ReadyRewards();
        steps = 0;
    }
    UI::Lobby::LobbyTab* tab = lobby.StoreTab();
    if (ready == 0) {
        // Collected: back to the battle tab, where the way on is.
        UI::Lobby::LobbyTab* battle = lobby.BattleTab();
        UI::ButtonUI* back = battle && tab && tab->IsSelected() ? battle->Button() : nullptr;
        return back && TapPoint(*back, point) ? ChoreStep::Tap : ChoreStep::Done;
    }
    UI::Lobby::Pages::LobbyStorePage* page = lobby.GetStorePage();
    if (!tab || tab->IsLocked() || !page) return ChoreStep::Done;
    if (++steps > StepsPerReward) {
        Engine::Log::Warn(
            "autoplay: lobby chore \"store\" could not collect a free reward; it stops for this visit");
        return ChoreStep::Done;
    }
    if (!tab->IsSelected()) {
        UI::ButtonUI* button = tab->Button();
        return button && TapPoint(*button, point) ? ChoreStep::Tap : ChoreStep::Wait;
    }
    UI::FreeRewardStoreContentUI* tile = nullptr;
    if (Global::StoreManager().IsFreeCoinsReady())
        tile = page->FreeCoins();
    else
        tile = page->FreeGems();
    // A tile still counting down has not seen the reward become ready yet (it checks every frame).
    if (!tile || tile->IsTimerEnabled()) return ChoreStep::Wait;
    UI::RewardedButton* button = tile->Button();
    return button && TapPoint(*button, point) ? ChoreStep::Tap : ChoreStep::Wait;
}

} // namespace Orvane::Debug
