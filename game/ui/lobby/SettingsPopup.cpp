/*
 * Shows the settings popup and passes each switch change on as soon as it is made. Show reads the
 * current values into the checkboxes and connects their events; the handlers then write back to
 * the audio manager or, when there is none, to the player progress. SettingButton is the way in:
 * its click asks the UI controller for the popup.
 */
#include "game/ui/lobby/SettingsPopup.h"

#include "engine/core/Application.h"
#include "engine/localization/Localization.h"
#include "game/audio/AudioManager.h"
#include "game/core/Global.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/UIController.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::SettingsPopup);
ENGINE_REGISTER_COMPONENT(Orvane::SettingButton);

namespace Orvane::UI {

// The parameters are moved to the base and must not be read afterwards; the popup itself needs
// none.
void SettingsPopup::Show(std::shared_ptr<ScreenParameters> parameters) {
    PopupBase::Show(std::move(parameters));
    if (Engine::UI::Label* text = appVersionText.Get())
        text->SetText(Engine::Localization::Format(Engine::Localization::Get(AppVersionLocalizationKey),
                                                   Engine::Application::Version()));
    Progress::PlayerProgress& progress = Global::PlayerProgress();
    const Audio::AudioManager* audio = Global::AudioManager();
    // The value is set before the handler is subscribed, so this first fill cannot come back as a
    // change made by the player.
    if (Checkbox* c = soundsCheckbox.Get()) {
        c->SetValue(audio ? audio->IsSoundsEnabled() : progress.IsSoundsEnabled());
        c->ValueChanged.Subscribe(this, &SettingsPopup::OnSoundsChanged);
    }
    if (Checkbox* c = musicCheckbox.Get()) {
        c->SetValue(audio ? audio->IsMusicEnabled() : progress.IsMusicEnabled());
        c->ValueChanged.Subscribe(this, &SettingsPopup::OnMusicChanged);
    }
    if (Checkbox* c = vibrationsCheckbox.Get()) {
        c->SetValue(progress.IsVibrationEnabled());
        c->ValueChanged.Subscribe(this, &SettingsPopup::OnVibrationsChanged);
    }
}

// Writes to the same place Show reads from, audio manager first and progress otherwise, so a
// reopened popup shows the last choice.
void SettingsPopup::OnSoundsChanged(bool value) {
    if (Audio::AudioManager* audio = Global::AudioManager())
        audio->SetSoundsEnabled(value);
    else
        Global::PlayerProgress().SetSoundEnabled(value);
}

void SettingsPopup::OnMusicChanged(bool value) {
    if (Audio::AudioManager* audio = Global::AudioManager())
        audio->SetMusicEnabled(value);
    else
        Global::PlayerProgress().SetMusicEnabled(value);
}

// Vibration has no audio manager branch: Show reads it from the progress and this writes it there.
void SettingsPopup::OnVibrationsChanged(bool value) {
    Global::PlayerProgress().SetVibrationEnabled(value);
}

// Show skips a missing widget, so each problem reported here disables one line of the popup and
// leaves the others working.
void SettingsPopup::Validate(Engine::UI::ValidationReport& report) const {
    PopupBase::Validate(report);
    if (!appVersionText) report.Problem("appVersionText", "not set");
    if (!soundsCheckbox) report.Problem("soundsCheckbox", "not set");
    if (!musicCheckbox) report.Problem("musicCheckbox", "not set");
    if (!vibrationsCheckbox) report.Problem("vibrationsCheckbox", "not set");
}

} // namespace Orvane::UI

namespace Orvane {

void SettingButton::Start() {
    if (UI::ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, &SettingButton::OnClicked);
}

// Without a UI controller the click has no effect.
void SettingButton::OnClicked() {
    if (UI::UIController* ui = Global::UIController()) ui->ShowScreen<UI::SettingsPopup>();
}

void SettingButton::Validate(Engine::UI::ValidationReport& report) const {
    if (!button) report.Problem("button", "not set; nothing opens the settings");
}

} // namespace Orvane
