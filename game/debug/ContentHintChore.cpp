/*
 * Walks to the hint one tap per call: first the tab, then the question mark, after which `read`
 * ends the chore for good. Whatever bars the way ends only the present attempt and leaves `read`
 * false, so a later visit can try again.
 */
#include "game/debug/ContentHintChore.h"

#include "engine/scene/GameObject.h"
#include "game/debug/BotTaps.h"
#include "game/ui/content/ContentHintPopup.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyContentPage.h"

namespace Orvane::Debug {

ChoreStep ContentHintChore::Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) {
    (void)bot;
    // Begin is not overridden to clear this flag, so it outlasts the visit.
    if (read) return ChoreStep::Done;
    UI::Lobby::LobbyTab* tab = lobby.ContentTab();
    if (!tab || tab->IsLocked()) return ChoreStep::Done;
    if (!tab->IsSelected()) {
        UI::ButtonUI* button = tab->Button();
        return button && TapPoint(*button, point) ? ChoreStep::Tap : ChoreStep::Done;
    }
    UI::Lobby::Pages::LobbyContentPage* page = lobby.GetContentPage();
    // The hint is pressed only from the pack list; an open levels view ends the attempt.
    if (!page || page->IsLevelsViewShown()) return ChoreStep::Done;
    auto* hint = page->GetGameObject().GetComponentInChildren<UI::ContentHintButton>();
    UI::ButtonUI* button = hint ? hint->Button() : nullptr;
    if (!button || !TapPoint(*button, point)) return ChoreStep::Done;
    // Set as the tap is handed out, without waiting to see the popup open.
    read = true;
    return ChoreStep::Tap;
}

} // namespace Orvane::Debug
