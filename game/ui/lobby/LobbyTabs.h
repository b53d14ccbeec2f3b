#pragma once
// The lobby's bottom menu: its tabs, the pages they show and the controller that selects one of them.
//
// Pages are not screens. A lobby page (a component derived from LobbyPageBase) is a child of the lobby
// screen's object, made with the lobby from the lobby's template and destroyed with it; its tab shows
// and hides it by activating its object, so a page keeps its state (scroll position, selection, spawned
// items) while the player visits other tabs, and its OnEnable / OnDisable are its "shown" / "hidden".
// A page is never made or found by the screen manager and raises no screen events; switching tabs
// leaves the lobby the top-most screen. Popups a page opens are ordinary screens over the lobby.
//
// LobbyTab: its button's click raises Clicked (so does Open, the way other views open a tab, e.g. the
// coin counter's shop button). Lock(level) makes the button not interactable, swaps the normal content
// and background for the locked ones and writes the caption: the localized lockTextFormatLocalization
// with `level` as {0}. A lobby is a new screen each time it is shown, so nothing unlocks a standing
// tab. SetActive(value) shows the page exactly when `value` and the selected background with it; the
// normal background shows when not selected, except on a locked tab, whose locked background stays.
//
// LobbyTabsControllerUI: when created it subscribes to every tab's Clicked a handler that selects that
// tab, then selects defaultTab. SelectTab(tab): SetActive(true) on `tab` and SetActive(false) on
// every other tab, in the order of `tabs` (selecting the selected tab again does the same again).
// Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/Validation.h"
#include "game/core/Event.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CurrencyDisplay.h"

#include <string>
#include <vector>

namespace Orvane::UI {
class LobbyScreen;
}

namespace Orvane::UI::Lobby {

/// The base of every lobby page; see the page contract above.
class LobbyPageBase : public Engine::Component {
    ENGINE_COMPONENT(LobbyPageBase)
public:
    /// The lobby screen this page belongs to, or nullptr.
    LobbyScreen* Lobby() const;
};

class LobbyTab : public Engine::Component, public ISelectableTab, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(LobbyTab)
public:
    static void Describe(Engine::Fields<LobbyTab>& f) {
        f.Field("button", &LobbyTab::button)
            .Field("page", &LobbyTab::page)
            .Field("normalStateObject", &LobbyTab::normalStateObject)
            .Field("lockedStateObject", &LobbyTab::lockedStateObject)
            .Field("lockText", &LobbyTab::lockText)
            .Field("lockTextFormatLocalization", &LobbyTab::lockTextFormatLocalization)
            .Field("normalBackground", &LobbyTab::normalBackground)
            .Field("selectedBackground", &LobbyTab::selectedBackground)
            .Field("lockedBackground", &LobbyTab::lockedBackground);
    }

    /// The tab was pressed or opened.
    Event<> Clicked;

    ButtonUI* Button() const { return button.Get(); }
    LobbyPageBase* Page() const { return page.Get(); }
    bool IsLocked() const { return isLocked; }
    /// Whether the tab is the selected one (its page shows).
    bool IsSelected() const { return isSelected; }

    /// Locks the tab with the caption for `level`.
    void Lock(int32_t level);
    /// Raises Clicked as a press would.
    void Open() override;
    /// Shows or hides the page and the selection look.
    void SetActive(bool value);

    void Awake() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnButtonClicked() { Clicked.Raise(); }
    void UpdateBackgrounds();

    Engine::Ref<ButtonUI> button;
    Engine::Ref<LobbyPageBase> page;
    Engine::Ref<Engine::GameObject> normalStateObject;
    Engine::Ref<Engine::GameObject> lockedStateObject;
    Engine::Ref<Engine::UI::Label> lockText;
    std::string lockTextFormatLocalization = "lobby_tab_locked";
    Engine::Ref<Engine::GameObject> normalBackground;
    Engine::Ref<Engine::GameObject> selectedBackground;
    Engine::Ref<Engine::GameObject> lockedBackground;
    bool isLocked = false;
    bool isSelected = false;
};

class LobbyTabsControllerUI : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(LobbyTabsControllerUI)
public:
    static void Describe(Engine::Fields<LobbyTabsControllerUI>& f) {
        f.Field("tabs", &LobbyTabsControllerUI::tabs).Field("defaultTab", &LobbyTabsControllerUI::defaultTab);
    }

    /// The selected tab, or nullptr.
    LobbyTab* SelectedTab() const { return selected.Get(); }
    const std::vector<Engine::Ref<LobbyTab>>& Tabs() const { return tabs; }
    /// Selects `tab` and deselects every other one.
    void SelectTab(LobbyTab* tab);

    void Awake() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    std::vector<Engine::Ref<LobbyTab>> tabs;
    Engine::Ref<LobbyTab> defaultTab;
    Engine::Ref<LobbyTab> selected;
};

} // namespace Orvane::UI::Lobby
