#pragma once
// The four small screens of the screen manager.
//
// LoadingScreen covers scene changes; a BackgroundImage in its parameters replaces the picture of its
// `background` image (the template's own picture stays otherwise). MessageScreen is a short toast: it
// shows the localized text of its key and hides itself 1.35 s after its show animation has ended
// (unscaled time, so a toast over a paused game still goes away). ConfirmPopup asks yes or no: yes
// hides the popup and runs YesButtonClicked at the click (not after the hide animation); no only hides
// it. Optional TitleKey and MessageKey replace the template's texts. TransitionScreen is a plain cover
// with nothing of its own. Templates: "Screens/<TypeName>".
#include "engine/routines/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <functional>
#include <string>

namespace Orvane::UI {

class LoadingScreen : public ScreenBase {
    ENGINE_COMPONENT(LoadingScreen)
public:
    struct Parameters : ScreenParameters {
        /// The picture to show; none keeps the template's background.
        Engine::Asset<Engine::UI::Sprite> BackgroundImage;
    };
    static void Describe(Engine::Fields<LoadingScreen>& f) {
        f.Field("background", &LoadingScreen::background);
    }

    Engine::UI::Image* Background() const { return background.Get(); }

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<Engine::UI::Image> background;
    std::shared_ptr<Parameters> parameters;
};

class MessageScreen : public ScreenBase {
    ENGINE_COMPONENT(MessageScreen)
public:
    /// Seconds a toast stays after its show animation has ended.
    static constexpr float ShowDuration = 1.35f;

    struct Parameters : ScreenParameters {
        /// Localization key of the text.
        std::string key;
    };
    static void Describe(Engine::Fields<MessageScreen>& f) {
        f.Field("messageText", &MessageScreen::messageText);
    }

    Engine::UI::Label* MessageText() const { return messageText.Get(); }

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void OnScreenShown() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Routine HideLater();

    Engine::Ref<Engine::UI::Label> messageText;
    std::shared_ptr<Parameters> parameters;
};

class ConfirmPopup : public PopupBase {
    ENGINE_COMPONENT(ConfirmPopup)
public:
    struct Parameters : ScreenParameters {
        /// Run when yes is pressed, at the click.
        std::function<void()> YesButtonClicked;
        /// Localization keys replacing the template's title and question (empty: keep them).
        std::string TitleKey;
        std::string MessageKey;
    };
    static void Describe(Engine::Fields<ConfirmPopup>& f) {
        f.Base<PopupBase>()
            .Field("yesButton", &ConfirmPopup::yesButton)
            .Field("noButton", &ConfirmPopup::noButton)
            .Field("titleText", &ConfirmPopup::titleText)
            .Field("messageText", &ConfirmPopup::messageText);
    }

    ButtonUI* YesButton() const { return yesButton.Get(); }
    ButtonUI* NoButton() const { return noButton.Get(); }

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnYesButtonClicked();
    void OnNoButtonClicked();

    Engine::Ref<ButtonUI> yesButton;
    Engine::Ref<ButtonUI> noButton;
    Engine::Ref<Engine::UI::Label> titleText;
    Engine::Ref<Engine::UI::Label> messageText;
    std::shared_ptr<Parameters> parameters;
};

class TransitionScreen : public ScreenBase {
    ENGINE_COMPONENT(TransitionScreen)
};

} // namespace Orvane::UI
