#pragma once
// The hint of the pictures page (template "Screens/ContentHintPopup"): how picture packs, crowns and
// ranks work. A popup with nothing of its own beyond its close buttons; ContentHintButton, placed beside
// a button of the page, makes that button's press show it. Main thread only.
#include "engine/ui/Validation.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

namespace Orvane::UI {

class ContentHintPopup : public PopupBase {
    ENGINE_COMPONENT(ContentHintPopup)
public:
    static void Describe(Engine::Fields<ContentHintPopup>& f) { f.Base<PopupBase>(); }
};

class ContentHintButton : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(ContentHintButton)
public:
    static void Describe(Engine::Fields<ContentHintButton>& f) {
        f.Field("button", &ContentHintButton::button);
    }

    ButtonUI* Button() const { return button.Get(); }

    void Start() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnClicked();
    Engine::Ref<ButtonUI> button;
};

} // namespace Orvane::UI
