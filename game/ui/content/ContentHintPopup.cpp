/*
 * Registers the hint popup and its button component, and turns a press of the referenced button
 * into a request to show the popup screen.
 */
#include "game/ui/content/ContentHintPopup.h"

#include "game/core/Global.h"
#include "game/ui/UIController.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::ContentHintPopup);
ENGINE_REGISTER_COMPONENT(Orvane::UI::ContentHintButton);

namespace Orvane::UI {

void ContentHintButton::Start() {
    if (ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, &ContentHintButton::OnClicked);
}

void ContentHintButton::OnClicked() {
    // Without a UI controller the press does nothing.
    if (UIController* ui = Global::UIController()) ui->ShowScreen<ContentHintPopup>();
}

void ContentHintButton::Validate(Engine::UI::ValidationReport& report) const {
    if (!button) report.Problem("button", "not set; nothing shows the hint");
}

} // namespace Orvane::UI
