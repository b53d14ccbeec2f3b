/*
 * Chooses one step per call from the screen on top, so `opened` is the sole progress it remembers.
 * With its popup up it tries the claims, then the close buttons; in the lobby it selects the
 * battle tab, then presses the panel button. Begin must clear `opened` for each new lobby, or Next
 * would finish without looking.
 */
#include "game/debug/PanelPopupChore.h"

#include "engine/scene/GameObject.h"
#include "game/core/Global.h"
#include "game/debug/BotTaps.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

namespace Orvane::Debug {

void PanelPopupChore::Begin(UI::LobbyScreen& lobby) {
    (void)lobby;
    opened = false;
}

ChoreStep PanelPopupChore::Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) {
    (void)bot;
    UI::UIController* ui = Global::UIController();
    UI::ScreenBase* top = ui ? TopScreen(*ui) : nullptr;
    // Checked before `opened`, which is already true while the popup is up.
    if (const UI::PopupBase* popup = top ? AsPopup(*top) : nullptr) {
        for (UI::ButtonUI* claim : ClaimButtons(*popup))
            if (claim && TapPoint(*claim, point)) return ChoreStep::Tap;
        for (const Engine::Ref<UI::ButtonUI>& close : popup->CloseButtons())
            if (close && TapPoint(*close, point)) return ChoreStep::Tap;
        return ChoreStep::Wait;
    }
    // Back in the lobby after the popup, or nothing to look at.
    if (opened) return ChoreStep::Done;
    UI::Lobby::LobbyTab* battle = lobby.BattleTab();
    if (battle && !battle->IsSelected()) {
        UI::ButtonUI* tab = battle->Button();
        return tab && TapPoint(*tab, point) ? ChoreStep::Tap : ChoreStep::Done;
    }
    const UI::Lobby::Pages::LobbyBattlePage* page = lobby.BattlePage();
    UI::ButtonUI* button = page ? PanelButton(*page) : nullptr;
    // A hidden button is a system not open yet.
    if (!button || !button->GetGameObject().ActiveInHierarchy() || !IsBadgeShown(*button))
        return ChoreStep::Done;
    if (!TapPoint(*button, point)) return ChoreStep::Done;
    // Set once the tap point is known; a badge still lit afterwards does not reopen the popup.
    opened = true;
    return ChoreStep::Tap;
}

} // namespace Orvane::Debug
