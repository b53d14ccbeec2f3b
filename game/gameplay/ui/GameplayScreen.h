#pragma once
// The screen over the field while a level is played, and its widgets.
//
// GameplayScreen (template "Screens/GameplayScreen"): the pause button, the level's progress bar
// (LevelProgress(), a HUD::HealthBar the level flow fills), the coins earned (LevelCurrencyIndicator),
// the tutorial hint over the field until the first touch, and in picture levels a row of perk stars
// that count the perk choices down from the right. Show it when the level is launched:
//     auto p = std::make_shared<GameplayScreen::Parameters>();
//     p->StartGameClicked = [] { if (auto* c = Flow::LevelController::Current()) c->RunLevel(); };
//     Global::UIController()->ShowScreen<GameplayScreen>(p);
// (BattleScreens::ShowGameplayScreen does exactly this.) The first press on the field (the touch area's
// InputPress) hides the hint and runs StartGameClicked once, before the cannon hears the press. The hint
// is not shown at all with SkipTutorial or in creative mode; while it shows it stands just above the
// cannon's health bar wherever the screen's shape puts the cannon (hintAboveCannon). The pause button
// shows the pause screen whose exit is the level controller's ExitLevel.
//
// JoystickController is the touch area: a rectangle over the field with no graphic, so the press goes
// through the UI to the scene's CannonInput, which drives the cannon. It passes CannonInput::InputPress
// on as its own InputPress while it is enabled, and ResetState forgets the press in progress. Nothing
// over the field may be a raycast target (the hint, the stars and the bars are not), or the UI would
// take the press.
//
// LevelCurrencyIndicator shows LevelController::EarnedSoftCurrency when created and counts to every
// LevelCurrencyAmountChanged over 0.5 s (linear, unscaled); a change during a count completes the
// running count at once and counts on from there. Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/core/Event.h"
#include "game/gameplay/ui/HealthBar.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <functional>
#include <vector>

namespace Orvane::UI {

class JoystickController : public Engine::Component {
    ENGINE_COMPONENT(JoystickController)
public:
    /// The first part of every press on the field (before the cannon hears it).
    Event<> InputPress;

    /// True while a press that began on the field is held.
    bool IsPressed() const;
    /// Forgets the press in progress (the cannon's aim was dropped).
    void ResetState();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInputPress() { InputPress.Raise(); }
};

class LevelCurrencyIndicator : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(LevelCurrencyIndicator)
public:
    /// Seconds of one count.
    static constexpr float AnimationDuration = 0.5f;

    static void Describe(Engine::Fields<LevelCurrencyIndicator>& f) {
        f.Field("currencyText", &LevelCurrencyIndicator::currencyText);
    }

    /// The amount the counter last counted to.
    int32_t PreviousAmount() const { return previousAmount; }
    bool IsCounting() const { return countAnimation.IsActive(); }

    void Awake() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnAmountChanged(int amount);
    void ShowAmount(int32_t amount);

    Engine::Ref<Engine::UI::Label> currencyText;
    int32_t previousAmount = 0;
    Engine::TweenHandle countAnimation;
};

class GameplayScreen : public ScreenBase {
    ENGINE_COMPONENT(GameplayScreen)
public:
    struct Parameters : ScreenParameters {
        /// Run at the first press on the field (the level starts running).
        std::function<void()> StartGameClicked;
        /// No tutorial hint.
        bool SkipTutorial = false;
    };

    static void Describe(Engine::Fields<GameplayScreen>& f) {
        f.Field("pauseButton", &GameplayScreen::pauseButton)
            .Field("tutorialOverlay", &GameplayScreen::tutorialOverlay)
            .Field("joystick", &GameplayScreen::joystick)
            .Field("levelProgress", &GameplayScreen::levelProgress)
            .Field("perkStars", &GameplayScreen::perkStars)
            .Field("levelText", &GameplayScreen::levelText)
            .Field("levelTextKey", &GameplayScreen::levelTextKey)
            .Field("hintAboveCannon", &GameplayScreen::hintAboveCannon);
    }

    JoystickController* Joystick() const { return joystick.Get(); }
    HUD::HealthBar* LevelProgress() const { return levelProgress.Get(); }
    ButtonUI* PauseButton() const { return pauseButton.Get(); }
    Engine::GameObject* TutorialOverlay() const { return tutorialOverlay.Get(); }
    /// The star that the next perk choice of a picture level puts out (-1: none left or not a picture level).
    int CurrentPerkIndex() const { return currentPerkIndex; }
    bool IsContentMode() const { return isContentMode; }
    /// Stars still lit.
    int LitPerkStars() const;
    /// True once the first press has started the level.
    bool IsStarted() const { return started; }

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnStartGameClicked();
    void OnPauseButtonClicked();
    void OnPerkSelected();
    /// Puts the hint's lowest edge hintAboveCannon reference pixels above the cannon's health bar.
    void PlaceHint();

    Engine::Ref<ButtonUI> pauseButton;
    Engine::Ref<Engine::GameObject> tutorialOverlay;
    Engine::Ref<JoystickController> joystick;
    Engine::Ref<HUD::HealthBar> levelProgress;
    std::vector<Engine::Ref<Engine::UI::Graphic>> perkStars;
    /// Optional: shows the level number with levelTextKey ("Level {0}").
    Engine::Ref<Engine::UI::Label> levelText;
    std::string levelTextKey = "gameplay_level";
    /// Reference pixels between the point the cannon's health bar stands on and the hint's lowest
    /// edge (0: the hint stays where the template puts it).
    float hintAboveCannon = 0.0f;

    std::shared_ptr<Parameters> parameters;
    int currentPerkIndex = -1;
    bool isContentMode = false;
    bool started = false;
    bool listensToPerks = false;
};

} // namespace Orvane::UI
