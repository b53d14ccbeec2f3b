#pragma once
// The bot's achievements chore: when the achievements button's badge is lit (a threshold reached), it
// opens the popup, claims every threshold it offers (one claim per tap; an entry whose progress covers
// the next threshold too is claimed again) and closes it.
#include "game/debug/PanelPopupChore.h"

namespace Orvane::Debug {

class ClaimAchievementsChore : public PanelPopupChore {
public:
    std::string_view Name() const override { return "achievements"; }

protected:
    UI::ButtonUI* PanelButton(const UI::Lobby::Pages::LobbyBattlePage& page) const override;
    bool IsBadgeShown(const UI::ButtonUI& button) const override;
    const UI::PopupBase* AsPopup(const UI::ScreenBase& screen) const override;
    std::vector<UI::ButtonUI*> ClaimButtons(const UI::PopupBase& popup) const override;
};

} // namespace Orvane::Debug
