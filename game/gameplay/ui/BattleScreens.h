#pragma once
// The battle's screens on top of the screen manager: the Flow::IBattleScreens the level flow and the
// cannon talk to (BattleSeams.h), published while this component lives (it sits on the game canvas,
// "UI/Templates/GameCanvas", next to the UIController).
//
//   ShowGameplayScreen(startGameClicked, skipTutorial)  the gameplay screen (GameplayScreen.h); the
//                                       flow calls it when the level is launched, with the level
//                                       controller's RunLevel as startGameClicked.
//   HideGameplayScreen(onHidden)        UIController::HideScreen<GameplayScreen>.
//   GetLevelProgressBar(screen)         GameplayScreen::LevelProgress of `screen`, or of the gameplay
//                                       screen that is up (not hiding) for nullptr.
//   ShowPerksScreen(starters, finish)   PerksScreen; a call while one is up (not hiding) shows nothing
//                                       new and drops `finish` (the first screen's finish resumes).
//   IsPerksScreenShown / HidePerksScreen  a PerksScreen that is up (not hiding) / hides it.
//   ShowLevelCompletedScreen(result)    LevelCompletedScreen with the result.
//   HudContainer()                      UIController::HUDContainer.
// Without a screen manager every call does nothing (and the callbacks run at once). Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/BattleSeams.h"

#include <functional>

namespace Orvane::UI {

class GameplayScreen;

class BattleScreens : public Engine::Component, public Flow::IBattleScreens {
    ENGINE_COMPONENT(BattleScreens)
public:
    /// Shows the gameplay screen; `startGameClicked` runs at the first press on the field.
    GameplayScreen* ShowGameplayScreen(std::function<void()> startGameClicked, bool skipTutorial = false);

    void HideGameplayScreen(std::function<void()> onHidden) override;
    Gameplay::IHealthBar* GetLevelProgressBar(ScreenBase* screen) override;
    void ShowPerksScreen(std::vector<const Perks::PerkConfig*> starterPerks,
                         std::function<void()> finish) override;
    bool IsPerksScreenShown() const override;
    void HidePerksScreen() override;
    void ShowLevelCompletedScreen(const Flow::LevelResult& result) override;
    Engine::Transform* HudContainer() override;

    void Awake() override;
    void OnDestroy() override;
};

} // namespace Orvane::UI
