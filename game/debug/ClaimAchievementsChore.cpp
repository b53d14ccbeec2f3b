/*
 * Supplies the achievements side of the shared panel popup chore: the button that opens the popup,
 * the badge that says it is worth opening, the popup's type and its claim buttons. The order of
 * steps is left to the base class, and no state is kept here.
 */
#include "game/debug/ClaimAchievementsChore.h"

#include "engine/scene/GameObject.h"
#include "game/meta/AchievementsUI.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

namespace Orvane::Debug {

// The page hands out a transform, so the button component is looked up on its object; null if
// either is absent.
UI::ButtonUI* ClaimAchievementsChore::PanelButton(const UI::Lobby::Pages::LobbyBattlePage& page) const {
    Engine::Transform* button = page.AchievementsButton();
    return button ? button->GetGameObject().GetComponent<UI::ButtonUI>() : nullptr;
}

bool ClaimAchievementsChore::IsBadgeShown(const UI::ButtonUI& button) const {
    const auto* badge =
        button.GetGameObject().GetComponentInChildren<Achievements::AchievementsAlertIndicator>();
    return badge && badge->IsShown();
}

const UI::PopupBase* ClaimAchievementsChore::AsPopup(const UI::ScreenBase& screen) const {
    return dynamic_cast<const Achievements::AchievementsPopup*>(&screen);
}

// The cast is unchecked: `popup` must be one that AsPopup accepted. Null entries are skipped, and
// the order of Entries() is kept.
std::vector<UI::ButtonUI*> ClaimAchievementsChore::ClaimButtons(const UI::PopupBase& popup) const {
    std::vector<UI::ButtonUI*> buttons;
    for (Achievements::AchievementContentUI* entry :
         static_cast<const Achievements::AchievementsPopup&>(popup).Entries())
        if (entry) buttons.push_back(entry->ClaimButton());
    return buttons;
}

} // namespace Orvane::Debug
