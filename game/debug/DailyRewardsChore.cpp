/*
 * Opens the daily rewards from the battle page, claims, and closes the popup. Next has two modes:
 * while the lobby is not the active screen it hands over to AnswerPopup, otherwise it looks for
 * the next tap in the lobby. The count of rewards received, kept in the player's progress, is the
 * proof that a claim worked and renews the step budget.
 */
#include "game/debug/DailyRewardsChore.h"

#include "engine/core/Log.h"
#include "game/core/Global.h"
#include "game/debug/BotTaps.h"
#include "game/meta/DailyRewardsManager.h"
#include "game/meta/ui/DailyRewardsPopup.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

namespace Orvane::Debug {

namespace {
/// Steps (taps) one claim may take before the chore gives up for this visit.
constexpr int StepsPerClaim = 8;

int32_t Claims() {
    return Global::PlayerProgress().DailyRewardsData().DailyRewardsCountReceived();
}
} // namespace

// Takes the current count as the baseline, so claims from earlier visits are not mistaken for
// progress in this one.
void DailyRewardsChore::Begin(UI::LobbyScreen&) {
    steps = 0;
    claimsBefore = Claims();
}

bool DailyRewardsChore::Handles(const UI::ScreenBase& screen) const {
    return dynamic_cast<const UI::DailyRewardsPopup*>(&screen) != nullptr;
}

// Tries the claim button first and the close buttons only when no reward is left, so the popup is
// not shut on an unclaimed one. While the popup is still appearing or already hiding it waits.
ChoreStep DailyRewardsChore::AnswerPopup(glm::vec2& point) {
    UI::UIController* ui = Global::UIController();
    UI::DailyRewardsPopup* popup = ui ? ui->GetScreen<UI::DailyRewardsPopup>() : nullptr;
    if (!popup || popup->IsHiding() || !popup->IsShown()) return ChoreStep::Wait;
    if (UI::ButtonUI* claim = popup->ClaimButton(); claim && TapPoint(*claim, point)) return ChoreStep::Tap;
    if (Global::DailyRewardsManager().HasNotClaimedDailyReward()) return ChoreStep::Wait; // still coming up
    for (const auto& close : popup->CloseButtons())
        if (close && TapPoint(*close, point)) return ChoreStep::Tap;
    return ChoreStep::Wait;
}

ChoreStep DailyRewardsChore::Next(AutoplayBot&, UI::LobbyScreen& lobby, glm::vec2& point) {
    // Handled before the step count, so time spent in the popup costs no steps.
    if (UI::UIController* ui = Global::UIController(); ui && !ui->IsLobbyScreenActive())
        return AnswerPopup(point);
    // A claim since the last lobby call earns a full new budget.
    if (Claims() != claimsBefore) {
        claimsBefore = Claims();
        steps = 0;
    }
    const DailyRewards::DailyRewardsManager& daily = Global::DailyRewardsManager();
    if (!daily.IsAvailable() || !daily.HasNotClaimedDailyReward()) return ChoreStep::Done;
    // Every lobby call that gets here counts, including those that end in Wait: the first eight go
    // on, and the ninth logs and gives up.
    if (++steps > StepsPerClaim) {
        // The day index is raised by one for the log, so index 0 reads as day 1.
        Engine::Log::Warn(
            "autoplay: lobby chore \"daily rewards\" could not claim day {}; it stops for this visit",
            daily.NextDayIndex() + 1);
        return ChoreStep::Done;
    }
    UI::Lobby::LobbyTab* battle = lobby.BattleTab();
    if (battle && !battle->IsSelected()) {
        UI::ButtonUI* tab = battle->Button();
        // Wait instead of Done: a tab that is briefly covered is tried again on the next call, and
        // the step budget bounds the retries. The rewards button below is treated the same way.
        return tab && TapPoint(*tab, point) ? ChoreStep::Tap : ChoreStep::Wait;
    }
    const UI::Lobby::Pages::LobbyBattlePage* page = lobby.BattlePage();
    const Engine::Transform* at = page ? page->DailyRewardsButton() : nullptr;
    UI::ButtonUI* button = at ? at->GetGameObject().GetComponent<UI::ButtonUI>() : nullptr;
    return button && TapPoint(*button, point) ? ChoreStep::Tap : ChoreStep::Wait;
}

} // namespace Orvane::Debug
