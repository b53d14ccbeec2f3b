/*
 * Drives one attempt at a level through one-way flags: launched, started, completed, left. Signals
 * from the level keep a list of live cubes, damage events add to a running coin total, and the
 * share of cubes still alive fills the progress bar. A win, a loss and an exit all test
 * isCompleted and set it before they touch the level, cannon or balls, so the first one decides
 * the attempt and a later one returns at once. Results are shown through a callback, which reads
 * coins and progress when it runs, not when the attempt ends.
 */
#include "game/gameplay/LevelController.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventBus.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/core/IGameController.h"
#include "game/core/ObjectPool.h"
#include "game/core/Saturating.h"
#include "game/core/UpdateSystem.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/BattleSeams.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/CreativesParameters.h"
#include "game/gameplay/Cube.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelRewards.h"
#include "game/gameplay/LevelsParameters.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/progress/PlayerProgress.h"
#include "game/talents/TalentsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

ENGINE_REGISTER_COMPONENT(Orvane::Flow::LevelController);

namespace Orvane::Flow {

using Gameplay::Cube;
using Levels::ELevelFailReason;

// Subscriptions made here are undone one by one in OnDestroy, so an event added to one needs its
// counterpart in the other. The level's own signals are hooked up later, in PrepareLevel, because
// no level exists yet.
void LevelController::Awake() {
    current = this;
    EventBus::CubeDestroyed.Subscribe(this, &LevelController::OnCubeDestroyed);
    EventBus::CubeDamageReceived.Subscribe(this, &LevelController::OnCubeDamageReceived);
    EventBus::ScreenShow.Subscribe(this, &LevelController::OnScreenShow);
    EventBus::ScreenHidden.Subscribe(this, &LevelController::OnScreenHidden);
    // A gameplay screen already up counts as just shown.
    if (IBattleScreens* screens = IBattleScreens::Instance())
        if (auto* bar = dynamic_cast<Engine::Component*>(screens->GetLevelProgressBar(nullptr)))
            levelProgressBar = bar;
}

void LevelController::OnDestroy() {
    // Another controller may have run Awake and taken over `current` before this one is destroyed;
    // clearing it without the test would erase that newer one.
    if (current == this) current = nullptr;
    EventBus::CubeDestroyed.Unsubscribe(this, &LevelController::OnCubeDestroyed);
    EventBus::CubeDamageReceived.Unsubscribe(this, &LevelController::OnCubeDamageReceived);
    EventBus::ScreenShow.Unsubscribe(this, &LevelController::OnScreenShow);
    EventBus::ScreenHidden.Unsubscribe(this, &LevelController::OnScreenHidden);
    if (Levels::Level* level = currentLevel.Get()) {
        level->Failed.UnsubscribeAll(this);
        level->CubeRegistered.UnsubscribeAll(this);
        level->CubeUnregistered.UnsubscribeAll(this);
    }
}

Levels::Level* LevelController::CurrentLevel() const {
    return currentLevel.Get();
}

float LevelController::NormalizedProgress() const {
    // Covers the time before any cube has registered and avoids a division by zero.
    if (maxCubes == 0) return 1.0f;
    // maxCubes only grows while the list shrinks, so the value falls as cubes die: 3 cubes left of
    // 12 give 0.25.
    return static_cast<float>(registeredCubes.size()) / static_cast<float>(maxCubes);
}

int32_t LevelController::EarnedSoftCurrency() const {
    // The default rounding mode sends halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
    return TruncateSaturated<int32_t>(std::nearbyint(static_cast<double>(earnedSoftCurrency)));
}

// ---------------------------------------------------------------------------------------------
// Preparation, launch, run

void LevelController::PrepareLevel() {
    if (currentLevel) {
        Engine::Log::Warn("level controller: the level is already prepared");
        return;
    }
    Levels::Level* level = CreateLevel();
    // Stored even when null; the guard at the top then lets a later call try again, while a level
    // that was built blocks a second one.
    currentLevel = level;
    if (level) {
        level->Failed.Subscribe(this, &LevelController::OnLevelFailed);
        level->CubeRegistered.Subscribe(this, &LevelController::RegisterCube);
        // UnregisterCube is virtual, and a call through a member pointer still dispatches
        // virtually, so a derived controller's override receives this signal.
        level->CubeUnregistered.Subscribe(this, &LevelController::UnregisterCube);
    }
    isCompleted = false;
    if (!levelConfig) return;
    starterPerks.clear();
    const Progress::PlayerProgress& progress = Global::PlayerProgress();
    const int32_t completed = progress.CompletedLevels();
    // Three conditions must hold together: first pass through the campaign, no content mode, and a
    // stored level below the current one-based number. With 3 levels completed the current number
    // is 4, so a stored 3 still grants the perks and a stored 4 does not.
    if (Global::LevelsParameters().Cycle(completed) == 0 && !GameMode::IsContentMode() &&
        progress.StarterPerksUsingLevel() < AddSaturated(completed, 1)) {
        // Set before the ids are looked up, so an unknown id costs only that one perk and is
        // logged. StartLevel hands this flag to the level, and RunLevel uses it to decide whether
        // to record the use.
        useStarterPerks = true;
        for (const Perks::PerkID& id : levelConfig->starterPerks) {
            if (const Perks::PerkConfig* perk = id.Item())
                starterPerks.push_back(perk);
            else
                Engine::Log::Error("level {}: starterPerks: no perk with id {} in DataBanks/PerkBank",
                                   loadingLevelIndex + 1, id.ID());
        }
    }
}

Levels::Level* LevelController::CreateLevel() {
    const int32_t completed = Global::PlayerProgress().CompletedLevels();
    const Levels::LevelsParameters& campaign = Global::LevelsParameters();
    const int count = static_cast<int>(campaign.Levels().size());
    // A level that cannot be played (its file missing or broken, no template, no cube) would leave the
    // player on a level that can never be won: it is reported and the campaign goes on with the next.
    for (int skip = 0; skip < std::max(count, 1); ++skip) {
        // Each pass tries the next entry, at most as many as the campaign lists. With 4 levels
        // completed and the first candidate unplayable, index 4 is tried, then 5. The saturating
        // sum stops at the int limit instead of wrapping to a negative index.
        const int32_t index = AddSaturated(completed, skip);
        // The level number shown is index + 1, which must stay a valid int.
        loadingLevelIndex = std::min(index, std::numeric_limits<int32_t>::max() - 1);
        // Kept for OnLevelCompleted, which adds it to the stored count only if the level is won.
        skippedLevels = skip;
        levelConfig = campaign.GetLevel(index);
        // An empty campaign still enters the loop once, so loadingLevelIndex is set for display
        // before giving up.
        if (count == 0) return nullptr;
        const std::string path = campaign.LevelPath(index);
        std::string problem;
        if (!levelConfig) {
            problem = "its file did not load";
        } else if (!levelConfig->prefab) {
            problem = "it has no level template";
        } else if (Levels::Level* level = MakeLevel(*levelConfig, problem)) {
            if (skip > 0)
                Engine::Log::Warn("level {} ({}) is played in place of the {} level(s) before it", index + 1,
                                  path, skip);
            return level;
        }
        Engine::Log::Error(
            "level {} ({}.json) cannot be played: {}; the campaign goes on with the next level", index + 1,
            path, problem);
    }
    Engine::Log::Error("{}.json: no level of the campaign can be played",
                       Levels::LevelsParameters::ResourcePath());
    // A null config makes PrepareLevel stop before the starter perks, and zero skips keep the
    // count from moving for levels nobody played.
    levelConfig = nullptr;
    skippedLevels = 0;
    return nullptr;
}

Levels::Level* LevelController::MakeLevel(const Levels::LevelConfig& config, std::string& problem) {
    Engine::GameObject* object = Engine::Instantiate(config.prefab, startLevelPivot.Get());
    if (!object) {
        problem = "its template " + config.prefab->File() + " could not be made";
        return nullptr;
    }
    // The two checks below fall through to the destruction at the end; only a level with at least
    // one cube returns early and keeps its object.
    Levels::Level* level = object->GetComponent<Levels::Level>();
    if (!level)
        problem = "its template " + config.prefab->File() + " has no Level component";
    else if (level->GetCubes().empty())
        problem = "its template " + config.prefab->File() + " has no cube";
    else
        return level;
    // Removed at once rather than later, so a rejected level is gone before CreateLevel puts the
    // next candidate under the same pivot.
    Engine::DestroyImmediate(object);
    return nullptr;
}

void LevelController::StartLevel() {
    if (isLaunched) return;
    isLaunched = true;
    earnedSoftCurrency = 0.0f;
    // Taken once per attempt, so talents that change during play do not alter the rate. A talent
    // sum of 0.2 gives a multiplier of 1.2, and no talents give 1.
    talentsRewardMultiplier = Global::TalentsManager().GetTotalValueSum(Talents::ETalentType::Coins) + 1.0f;
    // Perks are applied before LevelLaunched is raised, so its subscribers find the level already
    // set up.
    if (Levels::Level* level = currentLevel.Get()) level->ApplyPerks(useStarterPerks);
    EventBus::LevelLaunched.Raise();
    const CreativesParameters& creative = Global::CreativesParameters();
    if (!creative.CreativeMode() || creative.Perks().empty()) return;
    // The callback captures nothing and reads the parameters again when it fires, so it does not
    // depend on this controller or on the reference taken above.
    Engine::Tweens::Wait(CreativePerksDelay).SetTarget(this).OnComplete([] {
        for (const Perks::PerkID& id : Global::CreativesParameters().Perks()) {
            if (const Perks::PerkConfig* perk = id.Item())
                Global::PerksManager().ApplyPerk(*perk);
            else
                Engine::Log::Error("Parameters/CreativesParameters: perks: no perk with id {}", id.ID());
        }
    });
}

void LevelController::RunLevel() {
    // A press before the launch, a repeated press and a press after the end are all ignored.
    if (!isLaunched || isStarted || isCompleted) return;
    // Raised while isStarted is still false: a handler that asks IsStarted() gets false, and a
    // cube removed by a handler cannot win the level yet.
    EventBus::LevelStarted.Raise();
    isStarted = true;
    if (useStarterPerks) Global::PlayerProgress().UseStarterPerks();
}

// ---------------------------------------------------------------------------------------------
// Cubes, coins, progress

void LevelController::RegisterCube(Cube* cube) {
    if (!cube) return;
    registeredCubes.push_back(cube);
    // Counts registrations and is never lowered. A cube that joins late raises both the live count
    // and this total, so progress can move up again.
    maxCubes = AddSaturated(maxCubes, 1);
    UpdateLevelProgress(true);
}

void LevelController::UnregisterCube(Cube* cube) {
    auto it = std::find(registeredCubes.begin(), registeredCubes.end(), cube);
    // A cube that never registered, or was already removed, changes nothing, so a repeated call
    // cannot trigger a second win.
    if (it == registeredCubes.end()) return;
    registeredCubes.erase(it);
    // The cube is erased first, so an empty list means it was the last. Without the isStarted
    // test, cubes removed before the first press would count as a win. After a loss CompleteLevel
    // is still called, but returns on isCompleted.
    if (registeredCubes.empty() && isStarted) CompleteLevel();
    UpdateLevelProgress(false);
}

void LevelController::OnCubeDamageReceived(float value) {
    value = CoinsValueMultiplier() * value;
    const GeneralParameters& general = Global::GeneralParameters();
    // The total stays fractional so that small hits add up. For example, 10 points at a coin value
    // of 0.5 with multipliers 1.2 and 1 add 6 coins.
    earnedSoftCurrency += ((value * general.CoinRewardValue()) * talentsRewardMultiplier) * rewardMultiplier;
    // The running display cuts the fraction off while the final reward is rounded: 12.7 coins are
    // announced as 12 and paid as 13.
    EventBus::LevelCurrencyAmountChanged.Raise(TruncateSaturated<int32_t>(earnedSoftCurrency));
}

void LevelController::IncreaseRewardMultiplier(float coefficient) {
    rewardMultiplier += coefficient;
}

Gameplay::IHealthBar* LevelController::ProgressBar() const {
    // The bar is held as a component reference and cast across to its interface on each use. A
    // missing bar gives null, which UpdateLevelProgress accepts.
    return dynamic_cast<Gameplay::IHealthBar*>(levelProgressBar.Get());
}

void LevelController::UpdateLevelProgress(bool immediately) {
    Gameplay::IHealthBar* bar = ProgressBar();
    if (!bar || maxCubes == 0) return;
    bar->SetValue(NormalizedProgress() * 100.0f, 100.0f, immediately);
}

void LevelController::OnScreenShow(UI::ScreenBase* screen) {
    IBattleScreens* screens = IBattleScreens::Instance();
    if (!screens || !screen) return;
    auto* bar = dynamic_cast<Engine::Component*>(screens->GetLevelProgressBar(screen));
    if (!bar) return;
    levelProgressBar = bar;
    // A newly shown bar knows nothing of the cubes counted so far, so it is filled at once,
    // without animation.
    UpdateLevelProgress(true);
}

void LevelController::OnScreenHidden(UI::ScreenBase* screen) {
    IBattleScreens* screens = IBattleScreens::Instance();
    if (!screens || !screen || !levelProgressBar) return;
    // Only the screen that owns the held bar releases it; hiding any other screen leaves the bar
    // connected.
    if (dynamic_cast<Engine::Component*>(screens->GetLevelProgressBar(screen)) == levelProgressBar.Get())
        levelProgressBar.Reset();
}

// ---------------------------------------------------------------------------------------------
// Perks

void LevelController::OnCubeDestroyed(Cube* cube) {
    if (cube && cube->HasPerk()) ChoisePerk();
}

void LevelController::ChoisePerk() {
    // The dying cube is still registered: the last cube of a level never offers a perk.
    if (registeredCubes.size() <= 1) return;
    IBattleScreens* screens = IBattleScreens::Instance();
    if (!screens) {
        // Nothing could resume a paused game: without the perks screen there is no choice.
        if (perkChoicesWithoutScreens++ == 0)
            Engine::Log::Warn("perk choice skipped: no battle screens are published");
        return;
    }
    if (Gameplay::Cannon* cannon = Gameplay::Cannon::Current()) cannon->ResetState(false);
    GamePause::Pause();
    std::vector<const Perks::PerkConfig*> offered;
    Perks::PerksManager& perks = Global::PerksManager();
    // Starter perks are taken in order until the offer is full. An offered perk leaves the list
    // for good, while one already selected is passed over and stays. With A, B and C where B is
    // selected, and room for two, A and C are offered and B remains.
    for (auto it = starterPerks.begin();
         it != starterPerks.end() && offered.size() < Perks::PerksManager::PerksCount;) {
        if (!perks.IsPerkSelected(**it)) {
            offered.push_back(*it);
            it = starterPerks.erase(it);
        } else {
            ++it;
        }
    }
    // A second choice while the screen is up (two perk cubes in one explosion) shows nothing new.
    if (screens->IsPerksScreenShown()) return;
    screens->ShowPerksScreen(std::move(offered), [] { GamePause::Unpause(); });
}

// ---------------------------------------------------------------------------------------------
// Endings

void LevelController::ClearBalls() {
    const std::vector<Balls::Ball*> live = ObjectPool<Balls::Ball>::GetList();
    // Works on a copy of the pool's list, since destroying balls may change the list while it is
    // walked. The references also turn null for a ball that disappears because another one was
    // destroyed.
    std::vector<Engine::Ref<Balls::Ball>> refs(live.begin(), live.end());
    for (const auto& ref : refs)
        if (Balls::Ball* ball = ref.Get(); ball && !ball->IsDestroying()) ball->Destroy();
}

void LevelController::StopMusic() {
    if (Audio::AudioManager* audio = Global::AudioManager()) audio->StopMusic();
}

void LevelController::CompleteLevel() {
    if (isCompleted) return;
    // Set first, since the steps below run foreign code through events and screens that could come
    // back here.
    isCompleted = true;
    IBattleScreens* screens = IBattleScreens::Instance();
    // No callback is passed: on a win the result waits for the level's finish animation, not for
    // the screen to hide as in GiveUp.
    if (screens) screens->HideGameplayScreen({});
    if (Gameplay::Cannon* cannon = Gameplay::Cannon::Current()) cannon->ResetState(true);
    ClearBalls();
    // Progress is saved before LevelCompleted is raised, so subscribers read the updated count.
    OnLevelCompleted();
    EventBus::LevelCompleted.Raise();
    Progress::PlayerProgress& progress = Global::PlayerProgress();
    if (!progress.IsFirstLevelFinished()) progress.SetFirstLevelFinished();
    auto showResult = ResultShower(true);
    if (Levels::Level* level = currentLevel.Get())
        level->AnimateFinish(showResult);
    else
        showResult();
}

void LevelController::OnLevelCompleted() {
    Progress::PlayerProgress& progress = Global::PlayerProgress();
    // Levels skipped as unplayable count as passed, so the next start does not meet them again.
    if (skippedLevels > 0)
        progress.SetCompletedLevels(AddSaturated(progress.CompletedLevels(), skippedLevels));
    progress.CompleteLevel();
}

void LevelController::OnLevelFailed() {
    FailLevel(ELevelFailReason::Death);
}

void LevelController::FailLevel(ELevelFailReason reason) {
    if (isCompleted) return;
    isCompleted = true;
    // The level is stopped before LevelFailed is raised, so handlers of that event find the block,
    // cannon and balls already at rest.
    if (Levels::Level* level = currentLevel.Get()) level->Disable();
    if (Gameplay::Cannon* cannon = Gameplay::Cannon::Current()) cannon->ResetState(true);
    ClearBalls();
    EventBus::LevelFailed.Raise(reason);
    GiveUp();
}

void LevelController::GiveUp() {
    Progress::PlayerProgress& progress = Global::PlayerProgress();
    if (!progress.IsFirstLevelFinished()) progress.SetFirstLevelFinished();
    auto showResult = ResultShower(false);
    if (IBattleScreens* screens = IBattleScreens::Instance())
        screens->HideGameplayScreen(showResult);
    else
        showResult();
}

std::function<void()> LevelController::ResultShower(bool won) {
    // Holds a reference instead of a plain pointer because animation or screen code may run this
    // after a scene reload; it then does nothing and pays nothing.
    return [self = Engine::Ref<LevelController>(this), won] {
        LevelController* controller = self.Get();
        if (!controller) return;
        LevelResult result;
        result.Status =
            won ? Levels::ELevelCompletionStatus::Success : Levels::ELevelCompletionStatus::Failed;
        result.SoftReward = controller->EarnedSoftCurrency();
        result.HardReward = won ? Global::GeneralParameters().LevelHardReward() : 0;
        result.LevelProgress = controller->NormalizedProgress();
        result.IsLeave = !won && controller->isLeave;
        // With no screen to show it, the attempt still pays.
        if (IBattleScreens* s = IBattleScreens::Instance())
            s->ShowLevelCompletedScreen(result);
        else
            LevelRewards::Receive(result);
        controller->StopMusic();
    };
}

void LevelController::ExitLevel() {
    if (isCompleted) return;
    isLeave = true;
    // Uses the truncated total: 0.9 coins lead straight to the lobby without a result, 1.0 coin
    // goes through the failed result so it can be paid.
    if (TruncateSaturated<int32_t>(earnedSoftCurrency) <= 0) {
        // Straight back to the lobby; the attempt ends here too, so nothing of it can still report.
        isCompleted = true;
        if (isStarted) EventBus::LevelFailed.Raise(ELevelFailReason::Leave);
        if (Levels::Level* level = currentLevel.Get()) level->Disable();
        if (Gameplay::Cannon* cannon = Gameplay::Cannon::Current()) cannon->ResetState(true);
        ClearBalls();
        LeaveLevel();
        return;
    }
    FailLevel(ELevelFailReason::Leave);
    if (Levels::Level* level = currentLevel.Get()) level->Disable();
}

void LevelController::LeaveLevel() {
    if (isLeft) return;
    isLeft = true;
    if (IBattleScreens* screens = IBattleScreens::Instance(); screens && screens->IsPerksScreenShown())
        screens->HidePerksScreen();
    if (IGameController* game = IGameController::Instance())
        game->LeaveLevel();
    else
        Engine::Log::Warn("leaving the level: no game controller to reload the main scene");
    // Raised whether or not a game controller was there, so subscribers can always clean up. The
    // isLeft test above keeps it to one time per attempt.
    EventBus::LevelCleared.Raise();
}

} // namespace Orvane::Flow
