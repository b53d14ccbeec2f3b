/*
 * Picks each step from the screen on top: the season announcement, the battle pass popup, or the
 * lobby itself. Claims go stage by stage, always to the first unclaimed one, with a limit on tries
 * per stage. The `opened` flag links the branches: once set, the lobby branch ends the chore
 * instead of opening the popup again. Begin clears it together with the try count.
 */
#include "game/debug/BattlePassChore.h"

#include "game/core/Global.h"
#include "game/debug/BotTaps.h"
#include "game/meta/BattlePassManager.h"
#include "game/meta/BattlePassPopups.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

namespace Orvane::Debug {

namespace {
/// The first reached stage whose free reward waits, while a season runs.
bool ClaimableStage(int32_t& index) {
    // The season test comes first, so `index` is not written when no season runs.
    return Global::BattlePassManager().IsSeasonActive() &&
           BattlePass::BattlePassHelper::TryGetFirstIndexNotClaimedReward(index);
}
} // namespace

void BattlePassChore::Begin(UI::LobbyScreen&) {
    opened = false;
    lastCell = -1;
    tapsOnCell = 0;
}

// Covers the same two popup types that Next answers; the two lists must stay in step.
bool BattlePassChore::Handles(const UI::ScreenBase& screen) const {
    return dynamic_cast<const BattlePass::BattlePassPopup*>(&screen) ||
           dynamic_cast<const BattlePass::BattlePassStartSeasonPopup*>(&screen);
}

ChoreStep BattlePassChore::Next(AutoplayBot&, UI::LobbyScreen& lobby, glm::vec2& point) {
    UI::UIController* ui = Global::UIController();
    UI::ScreenBase* top = ui ? TopScreen(*ui) : nullptr;
    if (auto* start = dynamic_cast<BattlePass::BattlePassStartSeasonPopup*>(top)) {
        opened = true; // the battle pass follows the announcement
        UI::ButtonUI* ok = start->GotItButton();
        return ok && TapPoint(*ok, point) ? ChoreStep::Tap : ChoreStep::Wait;
    }
    if (auto* popup = dynamic_cast<BattlePass::BattlePassPopup*>(top)) {
        opened = true;
        int32_t index = 0;
        // With stage 4 first in line, calls count 1, 2 and 3 tries; if it is still first on the
        // fourth call, the test fails and the popup is closed. A successful claim moves `index`
        // on, which starts a new count.
        if (ClaimableStage(index) && (index != lastCell || tapsOnCell < TapsPerCell)) {
            // Returns before the count goes up, so a long scroll does not use up the tries.
            if (popup->IsScrolling()) return ChoreStep::Wait;
            BattlePass::BattlePassStageContentUI* entry = popup->StageElement(index);
            BattlePass::BattlePassRewardContentUI* cell = entry ? entry->FreeCell() : nullptr;
            UI::ButtonUI* claim = cell ? cell->ClaimButton() : nullptr;
            if (index != lastCell) {
                lastCell = index;
                tapsOnCell = 0;
            }
            // Counted even when no tap follows, so a cell that is missing or covered also runs out
            // of tries and cannot hold the popup open.
            ++tapsOnCell;
            if (claim && TapPoint(*claim, point)) return ChoreStep::Tap;
            return ChoreStep::Wait;
        }
        for (const auto& close : popup->CloseButtons())
            if (UI::ButtonUI* b = close.Get(); b && TapPoint(*b, point)) return ChoreStep::Tap;
        return ChoreStep::Wait;
    }
    if (top != &lobby) return ChoreStep::Wait; // a popup of its own comes and goes
    int32_t index = 0;
    // After the popup has been open this ends the chore even if a stage is still claimable, which
    // prevents an endless open and close.
    if (opened || !ClaimableStage(index)) return ChoreStep::Done;
    UI::Lobby::LobbyTab* battle = lobby.BattleTab();
    if (battle && !battle->IsSelected()) {
        UI::ButtonUI* tab = battle->Button();
        return tab && TapPoint(*tab, point) ? ChoreStep::Tap : ChoreStep::Done;
    }
    const UI::Lobby::Pages::LobbyBattlePage* page = lobby.BattlePage();
    Engine::Transform* at = page ? page->BattlePassButton() : nullptr;
    UI::ButtonUI* button = at ? at->GetGameObject().GetComponent<UI::ButtonUI>() : nullptr;
    if (!button || !TapPoint(*button, point)) return ChoreStep::Done;
    // Set only once the button can be tapped.
    opened = true;
    return ChoreStep::Tap;
}

} // namespace Orvane::Debug
