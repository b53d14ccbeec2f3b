/*
 * Fits the daily quests popup into the shared panel popup chore by answering its four questions:
 * which button, whether its badge is lit, which popup and which claim buttons. Everything is read
 * from the live interface on each call.
 */
#include "game/debug/ClaimQuestsChore.h"

#include "engine/scene/GameObject.h"
#include "game/meta/DailyQuestsUI.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

namespace Orvane::Debug {

UI::ButtonUI* ClaimQuestsChore::PanelButton(const UI::Lobby::Pages::LobbyBattlePage& page) const {
    Engine::Transform* button = page.DailyQuestsButton();
    return button ? button->GetGameObject().GetComponent<UI::ButtonUI>() : nullptr;
}

// The indicator is searched for among the button's children too. A button without one counts as
// unlit, not as an error.
bool ClaimQuestsChore::IsBadgeShown(const UI::ButtonUI& button) const {
    const auto* badge =
        button.GetGameObject().GetComponentInChildren<DailyQuests::DailyQuestsAlertIndicator>();
    return badge && badge->IsShown();
}

const UI::PopupBase* ClaimQuestsChore::AsPopup(const UI::ScreenBase& screen) const {
    return dynamic_cast<const DailyQuests::DailyQuestsPopup*>(&screen);
}

// Only valid for a popup that AsPopup returned, since the static_cast does not test the type.
// Buttons are listed whether or not they can be claimed now.
std::vector<UI::ButtonUI*> ClaimQuestsChore::ClaimButtons(const UI::PopupBase& popup) const {
    std::vector<UI::ButtonUI*> buttons;
    for (DailyQuests::DailyQuestContentUI* entry :
         static_cast<const DailyQuests::DailyQuestsPopup&>(popup).Entries())
        if (entry) buttons.push_back(entry->ClaimButton());
    return buttons;
}

} // namespace Orvane::Debug
