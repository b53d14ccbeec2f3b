#pragma once
// What the battle needs from the screens around it: the gameplay screen's progress bar, the perk
// offer, the result screen, the head-up container for the cannon's health bar.
//
// The battle screens implement IBattleScreens on top of the screen manager and publish it with
// SetInstance (Global::BattleScreens()); while none is published (tests, tools, a build without the
// screens) the level flow plays on without them: no perk choice is offered (the game is not paused),
// no result screen comes up, the cannon has no health bar. Contract of each call:
//
//   HideGameplayScreen(onHidden)        hides the gameplay screen; onHidden runs once it has gone, at
//                                       once when none is shown.
//   GetLevelProgressBar(screen)         the progress bar of `screen` when it is a gameplay screen, else
//                                       nullptr; with screen == nullptr, that of the gameplay screen
//                                       shown now (or nullptr).
//   ShowPerksScreen(starters, finish)   shows the perk offer (the starter perks first); `finish` runs
//                                       once after the player has chosen and the screen has hidden. A
//                                       call while the perks screen is up shows nothing new.
//   IsPerksScreenShown / HidePerksScreen
//   ShowLevelCompletedScreen(result)    the result screen of the attempt.
//   HudContainer()                      the parent of head-up elements (the screen manager's HUD
//                                       container), or nullptr.
//
// IHealthBar is what the cannon's health bar and the gameplay screen's progress bar offer. Its
// implementation is a component (the bar's own object is animated and deactivated through it).
// Main thread only.
#include "game/gameplay/LevelsParameters.h"

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace Engine {
class Transform;
}
namespace Orvane::UI {
class ScreenBase;
}
namespace Orvane::Perks {
struct PerkConfig;
}

namespace Orvane::Gameplay {

class IHealthBar {
public:
    virtual ~IHealthBar() = default;
    /// Shows `current` of `max`; `immediately` skips the delayed back-bar animation.
    virtual void SetValue(float current, float max, bool immediately) = 0;
    /// Puts the bar over a screen point (pixels from the bottom left).
    virtual void PlaceAtScreenPoint(glm::vec2 screenPoint) = 0;
};

} // namespace Orvane::Gameplay

namespace Orvane::Flow {

/// What the result screen of an attempt shows and grants.
struct LevelResult {
    Levels::ELevelCompletionStatus Status = Levels::ELevelCompletionStatus::Failed;
    /// Coins earned in the attempt.
    int32_t SoftReward = 0;
    /// Gems for a win; 0 for a loss.
    int32_t HardReward = 0;
    /// Fraction of cubes still standing (0 after a win).
    float LevelProgress = 1.0f;
    /// The player left through the pause screen.
    bool IsLeave = false;
};

class IBattleScreens {
public:
    virtual ~IBattleScreens() = default;

    /// Hides the gameplay screen; `onHidden` runs once it has gone (at once when none is shown).
    virtual void HideGameplayScreen(std::function<void()> onHidden) = 0;
    /// The progress bar of a gameplay screen (nullptr: of the one shown now), or nullptr.
    virtual Gameplay::IHealthBar* GetLevelProgressBar(UI::ScreenBase* screen) = 0;
    /// Shows the perk offer; `finish` runs after the choice, once the screen has hidden.
    virtual void ShowPerksScreen(std::vector<const Perks::PerkConfig*> starterPerks,
                                 std::function<void()> finish) = 0;
    virtual bool IsPerksScreenShown() const = 0;
    virtual void HidePerksScreen() = 0;
    /// Shows the result of the attempt.
    virtual void ShowLevelCompletedScreen(const LevelResult& result) = 0;
    /// Parent of head-up elements, or nullptr.
    virtual Engine::Transform* HudContainer() = 0;

    /// The published screens, or nullptr.
    static IBattleScreens* Instance() { return instance; }
    /// Publishes the screens (nullptr withdraws them).
    static void SetInstance(IBattleScreens* screens) { instance = screens; }
    /// Withdraws `screens` if they are the published ones.
    static void ClearInstance(const IBattleScreens* screens) {
        if (instance == screens) instance = nullptr;
    }

private:
    static inline IBattleScreens* instance = nullptr;
};

} // namespace Orvane::Flow
