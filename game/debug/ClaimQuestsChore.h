#pragma once
// The bot's daily quests chore: when the quests button's badge is lit (a new day's set not yet seen, or
// a quest waiting for its claim), it opens the popup, claims every completed quest and closes it.
#include "game/debug/PanelPopupChore.h"

namespace Orvane::Debug {

class ClaimQuestsChore : public PanelPopupChore {
public:
    std::string_view Name() const override { return "daily quests"; }

protected:
    UI::ButtonUI* PanelButton(const UI::Lobby::Pages::LobbyBattlePage& page) const override;
    bool IsBadgeShown(const UI::ButtonUI& button) const override;
    const UI::PopupBase* AsPopup(const UI::ScreenBase& screen) const override;
    std::vector<UI::ButtonUI*> ClaimButtons(const UI::PopupBase& popup) const override;
};

} // namespace Orvane::Debug
