#pragma once
// One attempt at one level, from the scene load to the lobby.
//
// One per loaded scene: LevelController::Current() (also Global::LevelController()). Its life:
//   PrepareLevel   builds the level (campaign: entry completedLevels mod count of LevelsParameters
//                  under `startLevelPivot`) and decides about starter perks: only on the first attempt
//                  at a level of the first pass through the campaign, outside content mode. A campaign
//                  level that cannot be played (file missing or broken, no template, no Level, no
//                  cube) is logged with its file and the next entry is played in its place; winning it
//                  counts the skipped entries as passed. The level number shown stays below the int
//                  limit whatever the stored count.
//   StartLevel     launch: coin talents taken, perk cubes marked, LevelLaunched (the cannon appears);
//                  in creative mode the configured perks are applied 0.3 s later.
//   RunLevel       on the first press: LevelStarted (the block advances, the cannon takes input); a
//                  use of the starter perks is saved. Ignored before StartLevel and after the first.
// Every cube registers on its first frame and unregisters when it dies; the last one unregistered
// while the level runs wins it. Each hit point removed earns
//     value x coinRewardValue x (1 + coin talents) x rewardMultiplier        (single precision)
// and EarnedSoftCurrency is that rounded half to even. A destroyed perk cube (not the last cube)
// pauses the game and offers perks, the starter perks not yet used up first.
//
// The attempt ends once (isCompleted): a win (CompleteLevel), a loss when the cannon is destroyed
// (FailLevel(Death), raised before the dying cube unregisters, so it beats the win) or an exit from
// the pause screen (ExitLevel): with less than one whole coin earned the player goes straight back to
// the lobby (LevelFailed(Leave) if the level had started), else the failed result with the coins. Every
// ending stops the block, disables the cannon and clears the balls. LeaveLevel hides the perks
// screen, asks the game controller to reload the main scene and raises LevelCleared (once).
//
// Screens are reached through Flow::IBattleScreens and the lobby through IGameController
// (BattleSeams.h, game/core/IGameController.h); without them the flow still plays (no perk choice,
// no result screen, whose rewards LevelRewards then grants all the same). Picture levels derive from
// it and override CreateLevel, UnregisterCube, OnLevelCompleted and CoinsValueMultiplier (their coin
// factor). Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "game/core/SharedEnums.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}
namespace Orvane::UI {
class ScreenBase;
}
namespace Orvane::Gameplay {
class Cube;
class IHealthBar;
} // namespace Orvane::Gameplay
namespace Orvane::Levels {
class Level;
struct LevelConfig;
} // namespace Orvane::Levels
namespace Orvane::Perks {
struct PerkConfig;
}

namespace Orvane::Flow {

class LevelController : public Engine::Component {
    ENGINE_COMPONENT(LevelController)
public:
    /// Delay of the creative-mode perks after the launch, seconds.
    static constexpr float CreativePerksDelay = 0.3f;

    /// The parent under which the level is created.
    Engine::Ref<Engine::Transform> startLevelPivot;

    static void Describe(Engine::Fields<LevelController>& f) {
        f.Field("startLevelPivot", &LevelController::startLevelPivot);
    }

    /// The controller of the loaded scene, or nullptr.
    static LevelController* Current() { return current; }
    /// The same (Global::LevelController).
    static LevelController* Instance() { return current; }

    const Levels::LevelConfig* LevelConfig() const { return levelConfig; }
    int32_t LoadingLevelIndex() const { return loadingLevelIndex; }
    Levels::Level* CurrentLevel() const;
    /// Registered cubes / cubes ever registered: 1 at the start, 0 when all are gone (1 before any).
    float NormalizedProgress() const;
    /// Coins earned, rounded to the nearest whole number, halves to even (saturating).
    int32_t EarnedSoftCurrency() const;
    /// Coins earned, unrounded.
    float EarnedSoftCurrencyExact() const { return earnedSoftCurrency; }
    float RewardMultiplier() const { return rewardMultiplier; }
    float TalentsRewardMultiplier() const { return talentsRewardMultiplier; }
    bool IsCompleted() const { return isCompleted; }
    bool IsLaunched() const { return isLaunched; }
    bool IsStarted() const { return isStarted; }
    bool IsLeave() const { return isLeave; }
    bool UseStarterPerks() const { return useStarterPerks; }
    /// Starter perks not yet offered, in order.
    const std::vector<const Perks::PerkConfig*>& StarterPerks() const { return starterPerks; }
    /// Live cubes of the level.
    const std::vector<Gameplay::Cube*>& RegisteredCubes() const { return registeredCubes; }
    int32_t MaxCubes() const { return maxCubes; }

    /// Builds the level and decides about starter perks (scene loaded).
    void PrepareLevel();
    /// Launch: perk cubes, cannon and balls appear.
    void StartLevel();
    /// The first press: the level starts moving and the cannon takes input.
    void RunLevel();
    /// A cube's first frame.
    void RegisterCube(Gameplay::Cube* cube);
    /// A cube that died or was removed; the last one while running wins the level.
    virtual void UnregisterCube(Gameplay::Cube* cube);
    /// Pauses the game and offers perks (nothing when at most one cube stands).
    void ChoisePerk();
    /// rewardMultiplier += coefficient (coin perk).
    void IncreaseRewardMultiplier(float coefficient);
    /// The pause screen's confirmed exit.
    void ExitLevel();
    /// Ends the attempt as a loss (once).
    void FailLevel(Levels::ELevelFailReason reason);
    /// Shows the result of a lost attempt once the gameplay screen has hidden.
    void GiveUp();
    /// Back to the lobby (once).
    void LeaveLevel();

    void Awake() override;
    void OnDestroy() override;

protected:
    /// Makes the level object (campaign: from the level list, skipping levels that cannot be played);
    /// nullptr when there is none.
    virtual Levels::Level* CreateLevel();
    /// Instantiates a level's template; nullptr (nothing left behind) with `problem` set when it gives
    /// no Level or no cube.
    Levels::Level* MakeLevel(const Levels::LevelConfig& config, std::string& problem);
    /// The campaign counts the win.
    virtual void OnLevelCompleted();
    /// Factor on the hit points counted for coins (picture levels scale them).
    virtual float CoinsValueMultiplier() const { return 1.0f; }
    /// The win (once).
    void CompleteLevel();

    int32_t loadingLevelIndex = 0;
    /// Unplayable campaign levels passed over to reach the one played.
    int skippedLevels = 0;
    const Levels::LevelConfig* levelConfig = nullptr;

private:
    void OnCubeDestroyed(Gameplay::Cube* cube);
    void OnCubeDamageReceived(float value);
    void OnScreenShow(UI::ScreenBase* screen);
    void OnScreenHidden(UI::ScreenBase* screen);
    void OnLevelFailed();
    void UpdateLevelProgress(bool immediately);
    void ClearBalls();
    void StopMusic();
    /// What shows the result screen of a won or lost attempt (then stops the music); safe to run after
    /// this controller is gone.
    std::function<void()> ResultShower(bool won);
    Gameplay::IHealthBar* ProgressBar() const;

    static inline LevelController* current = nullptr;

    float earnedSoftCurrency = 0.0f;
    Engine::Ref<Levels::Level> currentLevel;
    std::vector<Gameplay::Cube*> registeredCubes;
    float rewardMultiplier = 1.0f;
    float talentsRewardMultiplier = 1.0f;
    bool isCompleted = false;
    int32_t maxCubes = 0;
    Engine::Ref<Engine::Component> levelProgressBar;
    bool isLeave = false;
    std::vector<const Perks::PerkConfig*> starterPerks;
    bool isLaunched = false;
    bool isStarted = false;
    bool useStarterPerks = false;
    bool isLeft = false;
    int perkChoicesWithoutScreens = 0;
};

} // namespace Orvane::Flow
