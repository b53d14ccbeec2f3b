/*
 * Drives the lobby's bottom tabs. A button press or a call to Open raises the tab's Clicked; the
 * controller, subscribed in its Awake, answers by activating that tab and then deactivating the
 * others, and each tab switches its own page and backgrounds. Locked and selected are independent
 * flags, and UpdateBackgrounds derives the look from both.
 */
#include "game/ui/lobby/LobbyTabs.h"

#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "game/ui/lobby/LobbyScreen.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::LobbyPageBase);
ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::LobbyTab);
ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::LobbyTabsControllerUI);

namespace Orvane::UI::Lobby {

namespace {
// Unset references are skipped, so a tab works without some of its state objects.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(value);
}
} // namespace

LobbyScreen* LobbyPageBase::Lobby() const {
    return GetGameObject().GetComponentInParent<LobbyScreen>();
}

// ---------------------------------------------------------------------------------------------
// Tab

void LobbyTab::Awake() {
    if (ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, &LobbyTab::OnButtonClicked);
}

void LobbyTab::Lock(int32_t level) {
    isLocked = true;
    // Stops presses only; Open still raises Clicked, so code can select a locked tab.
    if (ButtonUI* b = button.Get()) b->SetInteractable(false);
    SetShown(normalStateObject, false);
    SetShown(lockedStateObject, true);
    if (Engine::UI::Label* text = lockText.Get())
        text->SetText(
            Engine::Localization::Format(Engine::Localization::Get(lockTextFormatLocalization), level));
    UpdateBackgrounds();
}

void LobbyTab::Open() {
    Clicked.Raise();
}

void LobbyTab::SetActive(bool value) {
    isSelected = value;
    if (LobbyPageBase* p = page.Get()) p->GetGameObject().SetActive(value);
    UpdateBackgrounds();
}

void LobbyTab::UpdateBackgrounds() {
    // A locked tab keeps its locked look when it is not selected; the normal one would cover it.
    SetShown(normalBackground, !isSelected && !isLocked);
    // A tab can be locked and selected at once: then the normal background is off and both the
    // selected and the locked ones are on.
    SetShown(selectedBackground, isSelected);
    SetShown(lockedBackground, isLocked);
}

void LobbyTab::Validate(Engine::UI::ValidationReport& report) const {
    if (!button) report.Problem("button", "not set; the tab cannot be pressed");
    if (!page) report.Problem("page", "not set; the tab shows nothing");
}

// ---------------------------------------------------------------------------------------------
// Controller

void LobbyTabsControllerUI::Awake() {
    // Each handler holds its own copy of the reference and resolves it when the click comes.
    for (const Engine::Ref<LobbyTab>& ref : tabs)
        if (LobbyTab* tab = ref.Get()) tab->Clicked.Subscribe(this, [this, ref] { SelectTab(ref.Get()); });
    SelectTab(defaultTab.Get());
}

void LobbyTabsControllerUI::SelectTab(LobbyTab* tab) {
    // A null tab, such as an unset defaultTab, leaves the current selection and pages as they are.
    if (!tab) return;
    selected = tab;
    tab->SetActive(true);
    for (const Engine::Ref<LobbyTab>& ref : tabs)
        if (LobbyTab* other = ref.Get(); other && other != tab) other->SetActive(false);
}

void LobbyTabsControllerUI::Validate(Engine::UI::ValidationReport& report) const {
    if (tabs.empty()) report.Problem("tabs", "empty");
    // Positions count from zero, so an unset third tab is reported as tab 2.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (!tabs[i]) report.Problem("tabs", "tab " + std::to_string(i) + " is not set");
    if (!defaultTab) report.Problem("defaultTab", "not set; no page shows at first");
}

} // namespace Orvane::UI::Lobby
