#pragma once
// A lobby chore around one button of the battle page's left panel and the popup it opens, as a person
// does it: when the button's badge is lit, go to the battle tab, press the button, take every claim the
// popup offers one tap at a time (the list re-sorts after each), then close it with its cross. Once per
// lobby visit; a dark badge (nothing new, nothing to claim) or a hidden button ends the chore at once.
// A concrete chore says which button, how to read its badge, which popup is its own and which of the
// popup's buttons are claims.
#include "game/debug/LobbyChore.h"

#include <vector>

namespace Orvane::UI {
class ButtonUI;
class PopupBase;
namespace Lobby::Pages {
class LobbyBattlePage;
}
} // namespace Orvane::UI

namespace Orvane::Debug {

class PanelPopupChore : public LobbyChore {
public:
    void Begin(UI::LobbyScreen& lobby) override;
    ChoreStep Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) override;
    bool Handles(const UI::ScreenBase& screen) const override { return AsPopup(screen) != nullptr; }

protected:
    /// The panel button on `page` (nullptr when the page has none).
    virtual UI::ButtonUI* PanelButton(const UI::Lobby::Pages::LobbyBattlePage& page) const = 0;
    /// Whether the badge on `button` is lit.
    virtual bool IsBadgeShown(const UI::ButtonUI& button) const = 0;
    /// `screen` as this chore's popup, or nullptr.
    virtual const UI::PopupBase* AsPopup(const UI::ScreenBase& screen) const = 0;
    /// The claim buttons of the popup, in the order shown.
    virtual std::vector<UI::ButtonUI*> ClaimButtons(const UI::PopupBase& popup) const = 0;

private:
    bool opened = false;
};

} // namespace Orvane::Debug
