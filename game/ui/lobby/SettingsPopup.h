#pragma once
// The settings popup (template "Screens/SettingsPopup") and the button that opens it.
//
// SettingsPopup.Show: the popup's show, then the application's version ("app_version" with the version
// as {0}), then the three switches set from the audio manager's sounds and music switches and the
// progress's vibration switch without raising their change events. From then on a change takes effect
// at once, with no confirm button: sounds -> AudioManager::SetSoundsEnabled, music ->
// AudioManager::SetMusicEnabled (the music stops or starts again), vibration ->
// PlayerProgress::SetVibrationEnabled (the haptics service follows). Each is saved in the progress.
// Without an audio manager (tests of the view) the sounds and music switches go to the progress.
//
// SettingButton (namespace Orvane), before its first frame, makes its button's click show the popup.
// Main thread only.
#include "engine/ui/Label.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <string_view>

namespace Orvane::UI {

class SettingsPopup : public PopupBase {
    ENGINE_COMPONENT(SettingsPopup)
public:
    /// Localization key of the version line; {0} takes the version.
    static constexpr std::string_view AppVersionLocalizationKey = "app_version";

    static void Describe(Engine::Fields<SettingsPopup>& f) {
        f.Base<PopupBase>()
            .Field("appVersionText", &SettingsPopup::appVersionText)
            .Field("soundsCheckbox", &SettingsPopup::soundsCheckbox)
            .Field("musicCheckbox", &SettingsPopup::musicCheckbox)
            .Field("vibrationsCheckbox", &SettingsPopup::vibrationsCheckbox);
    }

    Checkbox* SoundsCheckbox() const { return soundsCheckbox.Get(); }
    Checkbox* MusicCheckbox() const { return musicCheckbox.Get(); }
    Checkbox* VibrationsCheckbox() const { return vibrationsCheckbox.Get(); }

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnSoundsChanged(bool value);
    void OnMusicChanged(bool value);
    void OnVibrationsChanged(bool value);

    Engine::Ref<Engine::UI::Label> appVersionText;
    Engine::Ref<Checkbox> soundsCheckbox;
    Engine::Ref<Checkbox> musicCheckbox;
    Engine::Ref<Checkbox> vibrationsCheckbox;
};

} // namespace Orvane::UI

namespace Orvane {

class SettingButton : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(SettingButton)
public:
    static void Describe(Engine::Fields<SettingButton>& f) { f.Field("button", &SettingButton::button); }

    void Start() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnClicked();
    Engine::Ref<UI::ButtonUI> button;
};

} // namespace Orvane
