/*
 * Fills the loading, message and confirm screens from their parameters when they are shown. Each
 * Show runs its base class first, then keeps what TakeParameters returns as the screen's own
 * parameter type and tests it for null before use. Because the parameters stay in a member,
 * ConfirmPopup can still reach its callback at a later click. The Validate methods report the
 * references a screen cannot do its work without.
 */
#include "game/ui/CommonScreens.h"

#include "engine/localization/Localization.h"
#include "game/ui/ButtonUI.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::LoadingScreen);
ENGINE_REGISTER_COMPONENT(Orvane::UI::MessageScreen);
ENGINE_REGISTER_COMPONENT(Orvane::UI::ConfirmPopup);
ENGINE_REGISTER_COMPONENT(Orvane::UI::TransitionScreen);

namespace Orvane::UI {

void LoadingScreen::Show(std::shared_ptr<ScreenParameters> p) {
    ScreenBase::Show(p);
    parameters = TakeParameters<Parameters>(p);
    // With no parameters, no picture or no image, the background is left exactly as it is.
    if (parameters && parameters->BackgroundImage)
        if (Engine::UI::Image* image = background.Get()) {
            // The picture shows as it is, not tinted by the backdrop's gradient.
            image->SetSprite(parameters->BackgroundImage);
            image->SetColor(Engine::Color::White());
            image->SetGradient(false);
        }
}

void LoadingScreen::Validate(Engine::UI::ValidationReport& report) const {
    ScreenBase::Validate(report);
    if (!background) report.Problem("background", "not set");
}

// ---------------------------------------------------------------------------

void MessageScreen::Show(std::shared_ptr<ScreenParameters> p) {
    ScreenBase::Show(p);
    parameters = TakeParameters<Parameters>(p);
    // Without parameters the label is emptied, so no earlier or template text is shown by mistake.
    if (Engine::UI::Label* label = messageText.Get())
        label->SetText(parameters ? Engine::Localization::Get(parameters->key) : std::string());
}

void MessageScreen::OnScreenShown() {
    ScreenBase::OnScreenShown();
    StartRoutine(HideLater());
}

Engine::Routine MessageScreen::HideLater() {
    co_await Engine::Wait::SecondsUnscaled(ShowDuration);
    // Something else may have begun hiding the toast during the wait; the check keeps Hide from
    // being called twice.
    if (!IsHiding()) Hide();
}

void MessageScreen::Validate(Engine::UI::ValidationReport& report) const {
    ScreenBase::Validate(report);
    if (!messageText) report.Problem("messageText", "not set");
}

// ---------------------------------------------------------------------------

void ConfirmPopup::Show(std::shared_ptr<ScreenParameters> p) {
    PopupBase::Show(p);
    parameters = TakeParameters<Parameters>(p);
    if (parameters) {
        if (Engine::UI::Label* t = titleText.Get(); t && !parameters->TitleKey.empty())
            t->SetLocalizationKey(parameters->TitleKey);
        if (Engine::UI::Label* m = messageText.Get(); m && !parameters->MessageKey.empty())
            m->SetLocalizationKey(parameters->MessageKey);
    }
    if (ButtonUI* yes = yesButton.Get()) yes->Clicked.Subscribe(this, &ConfirmPopup::OnYesButtonClicked);
    if (ButtonUI* no = noButton.Get()) no->Clicked.Subscribe(this, &ConfirmPopup::OnNoButtonClicked);
}

void ConfirmPopup::OnYesButtonClicked() {
    // Kept before hiding: the callback may show other screens or leave the level.
    std::shared_ptr<Parameters> kept = parameters;
    // A screen opened by the callback is therefore shown after this popup's Hide call.
    Hide();
    if (kept && kept->YesButtonClicked) kept->YesButtonClicked();
}

void ConfirmPopup::OnNoButtonClicked() {
    Hide();
}

void ConfirmPopup::Validate(Engine::UI::ValidationReport& report) const {
    PopupBase::Validate(report);
    // The two labels are not reported, since Show skips one that is not set.
    if (!yesButton) report.Problem("yesButton", "not set");
    if (!noButton) report.Problem("noButton", "not set");
}

} // namespace Orvane::UI
