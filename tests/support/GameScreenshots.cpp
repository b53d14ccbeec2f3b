/*
 * Prepares and drives the game for screenshot tests. A test first stores a player with
 * StoreReturningPlayer, then starts a GameShotRun on the same folder and waits for the lobby
 * before taking pictures. The two steps share only the stored file: statics and listeners are
 * dropped between them, so the run has to load its progress as a real start would.
 */
#include "support/GameScreenshots.h"

#include "engine/storage/KeyValueStore.h"

#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"

#include <gtest/gtest.h>

namespace Testing {

using namespace Orvane;

void StoreReturningPlayer(const std::filesystem::path& dir,
                          const std::function<void(Progress::PlayerProgress&)>& fill) {
    ASSERT_TRUE(Engine::KeyValueStore::Instance().Open(dir));
    Progress::PlayerProgress& progress = Global::PlayerProgress();
    progress.SetFirstLevelFinished();
    for (auto t : {Tutorials::ETutorialType::Balls, Tutorials::ETutorialType::Talents,
                   Tutorials::ETutorialType::Content})
        progress.TutorialsData().CompleteTutorial(t);
    // Runs before the daily reward is marked as taken, so those two calls have the last word on
    // it.
    fill(progress);
    progress.DailyRewardsData().SetLastDateInGame();
    progress.DailyRewardsData().AdditionalDailyRewardsCountReceived();
    // Has to come before ResetAll, which drops the progress held in memory; `progress` must not be
    // used after that.
    progress.Save();
    Statics::ResetAll();
    EventBus::ClearAllListeners();
    Engine::KeyValueStore::Instance().Close();
}

void LevelTenWithEverySystem(Progress::PlayerProgress& progress) {
    using MetaSystems::EMetaSystemType;
    progress.SetCompletedLevels(9);
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 12480);
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 45);
    for (EMetaSystemType t : {EMetaSystemType::Balls, EMetaSystemType::Upgrades, EMetaSystemType::DailyRewards,
                              EMetaSystemType::DailyQuests, EMetaSystemType::Achievements,
                              EMetaSystemType::Content, EMetaSystemType::BattlePass})
        progress.MetaSystemsData().AddMetaSystem(t);
}

GameShotRun::GameShotRun(std::string_view folder, int width, int height, std::string language,
                         bool languageInName)
    : ShotRun(folder, width, height, std::move(language), languageInName) {
    Statics::ResetAll();
    EventBus::ClearAllListeners();
}

GameShotRun::~GameShotRun() {
    // The base destructor would call Finish too, but only after this body, when the statics were
    // already gone.
    Finish(); // the app goes before the statics it uses
    Statics::ResetAll();
    EventBus::ClearAllListeners();
}

bool GameShotRun::WaitForIdleLobby() {
    UI::UIController* ui = UI::UIController::Instance();
    if (!ui) return false;
    // Looked up afresh on each check, since the screen may not exist during the first frames.
    auto lobby = [&] { return ui->GetScreen<UI::LobbyScreen>(); };
    // The second wait starts only if the first succeeded, so a failure costs 600 frames or at most
    // 840.
    return FrameUntil([&] { return lobby() && lobby()->IsShown() && !ui->IsOnScreen<UI::LoadingScreen>(); },
                      600) &&
           FrameUntil([&] { return ui->IsLobbyScreenActive() && Global::LobbyScreenQueueManager().IsIdle(); },
                      240);
}

} // namespace Testing
