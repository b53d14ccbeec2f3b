#pragma once
// The pause screen (template "Screens/PauseScreen"), opened by the gameplay screen's pause button.
//
// While it is up the game is paused (time scale 0 from Show; back to 1 when it has hidden, or when it is
// destroyed without hiding). Continue hides it; then Parameters.Continue runs, if set. Exit asks through
// the confirm popup; yes hides the pause screen, resumes the game and runs Parameters.Exit (the level
// controller's ExitLevel). The exit button is hidden until the player has finished a first level. The
// perks taken in this level (PerksManager::SelectedPerks, in order) are listed under perksRoot as
// read-only entries made from perkButtonPrefab ("UI/Templates/PerkChip"); with none taken,
// noPerksObject shows instead. The daily quests button (a DailyQuestsButton without claim buttons) shows
// only while the daily quests are open and the level is not a picture level; a row of buttons left with
// none shown is hidden too, so the panel has no empty band. While the confirm popup asks about leaving,
// the panel itself (`panel`) is hidden so the two cards never overlap; it comes back if the player stays.
// Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <functional>

namespace Orvane::UI {

class PerkButton;

class PauseScreen : public ScreenBase {
    ENGINE_COMPONENT(PauseScreen)
public:
    struct Parameters : ScreenParameters {
        /// Run after a confirmed exit (the game already resumed).
        std::function<void()> Exit;
        /// Run when the screen has hidden after continue.
        std::function<void()> Continue;
    };

    static void Describe(Engine::Fields<PauseScreen>& f) {
        f.Field("continueButton", &PauseScreen::continueButton)
            .Field("exitButton", &PauseScreen::exitButton)
            .Field("dailyQuestsButtonObject", &PauseScreen::dailyQuestsButtonObject)
            .Field("perkButtonPrefab", &PauseScreen::perkButtonPrefab)
            .Field("perksRoot", &PauseScreen::perksRoot)
            .Field("noPerksObject", &PauseScreen::noPerksObject)
            .Field("panel", &PauseScreen::panel);
    }

    ButtonUI* ContinueButton() const { return continueButton.Get(); }
    ButtonUI* ExitButton() const { return exitButton.Get(); }
    Engine::GameObject* DailyQuestsButtonObject() const { return dailyQuestsButtonObject.Get(); }
    /// The entries of the perks taken, in order.
    std::vector<PerkButton*> PerkEntries() const;
    /// The card the screen shows (hidden while the confirm popup is up), or nullptr.
    Engine::GameObject* Panel() const { return panel.Get(); }

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void OnScreenHidden() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnContinueClicked();
    void OnExitClicked();
    void OnExitConfirmed();
    void Resume();
    void OnAnyScreenHidden(ScreenBase* screen);
    /// Hides the button's parent row when no button in it is shown.
    static void HideEmptyRow(Engine::GameObject* button);

    Engine::Ref<ButtonUI> continueButton;
    Engine::Ref<ButtonUI> exitButton;
    Engine::Ref<Engine::GameObject> dailyQuestsButtonObject;
    Engine::Asset<Engine::Template> perkButtonPrefab;
    Engine::Ref<Engine::UI::RectTransform> perksRoot;
    Engine::Ref<Engine::GameObject> noPerksObject;
    Engine::Ref<Engine::GameObject> panel;

    std::shared_ptr<Parameters> parameters;
    Engine::Ref<ScreenBase> confirm;
    bool paused = false;
    bool exiting = false;
};

} // namespace Orvane::UI
