#include "game/startup/EnterPoint.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsDataCollector.h"
#include "game/balls/BallsManager.h"
#include "game/content/ContentManager.h"
#include "game/content/ContentParameters.h"
#include "game/core/DebugParameters.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/TimeManager.h"
#include "game/debug/AutoplayBot.h"
#include "game/gameplay/LevelRewards.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/meta/Achievements.h"
#include "game/meta/BattlePassManager.h"
#include "game/meta/BattlePassPopups.h"
#include "game/meta/DailyQuests.h"
#include "game/meta/DailyRewardsManager.h"
#include "game/meta/MetaSystemsController.h"
#include "game/meta/ui/DailyRewardsPopup.h"
#include "game/progress/DaysInGameManager.h"
#include "game/progress/PlayerProgress.h"
#include "game/ranks/RanksManager.h"
#include "game/store/IAP.h"
#include "game/store/StoreManager.h"
#include "game/talents/TalentsManager.h"
#include "game/tutorials/TutorialsManager.h"
#include "game/ui/LobbyScreenQueueManager.h"
#include "game/ui/PromoRewardedProvider.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyPanelButtons.h"
#include "game/ui/lobby/NewMetaSystemScreen.h"

ENGINE_REGISTER_COMPONENT(Orvane::Startup::EnterPoint);

namespace Orvane::Startup {

std::span<const InitializationStep> EnterPoint::InitializationSteps() {
    // The order matters: every later date computation must see the clock offset, and all subscriptions
    // are made before the first scene load so no event of the first level is missed. The whole order,
    // [in brackets] the steps that are here; the others join in their place when they are built:
    //   [1 clock offset], [2 ads parameters], [3 store], [4 perks], [5 system unlocking], [6 purchases],
    //   [7 daily rewards], [8 achievements], [9 daily quests], [10 day counting], [11 tutorials], [12 balls],
    //   [13 lobby queue], [14 talents], [15 battle pass], [16 content packs], [17 ranks], [18 debug menu],
    //   [19 analytics]; then GameInitialized (the game controller loads the main scene).
    // A system with a button on the lobby's battle page says what it does in its own step
    // (UI::Lobby::LobbyPanelButtons::Set), since this table knows both the system and the lobby.
    // The audio manager needs no step: it is an object of the start scene and reads the sound and music
    // switches from the progress when it starts (or at its first use, if that comes first); the
    // vibration switch reaches the haptics service in PlayerProgress::Initialize, called from Awake.
    static const InitializationStep steps[] = {
        {"TimeManager.RefreshTimeOffset", [] { TimeManager::RefreshTimeOffset(); }},
        {"AdsManager.Initialize",
         [] {
             Servives::Ads::AdsManager& ads = Global::AdsManager();
             if (!ads.Provider()) ads.SetProvider(std::make_unique<UI::PromoRewardedProvider>());
             ads.Initialize(Global::AdsParameters());
         }},
        {"StoreManager.Initialize", [] { Global::StoreManager().Initialize(); }},
        {"PerksManager.Initialize", [] { Global::PerksManager().Initialize(); }},
        {"MetaSystemsController.Initialize",
         [] {
             MetaSystems::MetaSystemsController& systems = Global::MetaSystemsController();
             systems.Initialize();
             systems.SetPresenter(&UI::NewMetaSystemScreen::Present);
         }},
        {"IAPManager.Initialize", [] { Global::IAPManager().Initialize(); }},
        {"DailyRewardsManager.Initialize",
         [] {
             DailyRewards::DailyRewardsManager& daily = Global::DailyRewardsManager();
             if (!daily.Screens()) daily.SetScreens(std::make_unique<UI::DailyRewardsScreens>());
             daily.Initialize();
             UI::Lobby::LobbyPanelButtons::Set(UI::Lobby::ELobbyPanelButton::DailyRewards,
                                               {[] { return Global::DailyRewardsManager().IsAvailable(); },
                                                [] { Global::DailyRewardsManager().ShowPopup(); }});
         }},
        {"AchievementsManager.Initialize",
         [] {
             Global::AchievementsManager().Initialize();
             UI::Lobby::LobbyPanelButtons::Set(UI::Lobby::ELobbyPanelButton::Achievements,
                                               {[] { return Global::AchievementsManager().IsAvailable(); },
                                                [] { Global::AchievementsManager().ShowPopup(); }});
         }},
        {"DailyQuestsManager.Initialize",
         [] {
             Global::DailyQuestsManager().Initialize();
             // The lobby's button always opens the popup with its claim buttons: rewards are claimed
             // there.
             UI::Lobby::LobbyPanelButtons::Set(UI::Lobby::ELobbyPanelButton::DailyQuests,
                                               {[] { return Global::DailyQuestsManager().IsAvailable(); },
                                                [] { Global::DailyQuestsManager().ShowPopup(true); }});
         }},
        {"DaysInGameManager.Initialize", [] { Global::DaysInGameManager().Initialize(); }},
        {"TutorialsManager.Initialize", [] { Global::TutorialsManager().Initialize(); }},
        {"BallsManager.Initialize", [] { Global::BallsManager().Initialize(); }},
        {"LobbyScreenQueueManager.Initialize", [] { Global::LobbyScreenQueueManager().Initialize(); }},
        {"TalentsManager.Initialize", [] { Global::TalentsManager().Initialize(); }},
        {"BattlePassManager.Initialize",
         [] {
             Global::BattlePassManager().Initialize();
             // A level's result turns the experience of its cubes into its reward.
             Flow::LevelRewards::SetGainedBattlePassExperience(
                 [] { return Global::BattlePassManager().GainedExperience(); });
             UI::Lobby::LobbyPanelButtons::Set(UI::Lobby::ELobbyPanelButton::BattlePass,
                                               {[] { return Global::BattlePassManager().IsSeasonActive(); },
                                                [] {
                                                    if (UI::UIController* ui = Global::UIController())
                                                        ui->ShowScreen<BattlePass::BattlePassPopup>();
                                                }});
         }},
        {"ContentManager.Initialize",
         [] {
             Global::ContentManager().Initialize();
             // Picture levels report their mode as "content_<the pack's analytics name>".
             Global::AnalyticsDataCollector().SetContentPackNameSource([] {
                 const Content::ContentPackConfig* pack = Global::ContentParameters().GetContentPackConfig(
                     Global::ContentManager().CurrentPackID());
                 return pack ? pack->AnalyticsName() : std::string();
             });
         }},
        {"RanksManager.Initialize", [] { Global::RanksManager().Initialize(); }},
        {"DebugMenu",
         [] {
             if (IsDebugMode()) CreateDebugMenu();
         }},
        {"AnalyticsDataCollector.Initialize", [] { Global::AnalyticsDataCollector().Initialize(); }},
    };
    return steps;
}

bool EnterPoint::IsDebugMode() {
    return Global::DebugParameters().DebugMode() || Engine::Application::IsDebug();
}

void EnterPoint::CreateDebugMenu() {
    const auto menu = Engine::Resources::Load<Engine::Template>(DebugMenuControllerPath);
    if (!menu) {
        Engine::Log::Warn("debug menu: no template \"{}\" in the assets; debug mode runs without it",
                          DebugMenuControllerPath);
        return;
    }
    if (Engine::GameObject* object = Engine::Instantiate(menu)) object->DontDestroyOnLoad();
}

void EnterPoint::Awake() {
    if (IsDebugMode() && !Engine::DebugOverlay::Install())
        Engine::Log::Debug("debug console: this run has no window for it");
    Engine::Application::SetTargetFrameRate(60);
    Engine::Application::SetMultiTouchEnabled(false);

    const auto localization = Engine::Application::AssetsDir() / "Localization";
    if (!Engine::Localization::LoadFolder(localization))
        Engine::Log::Error("no localization tables in {}; texts show their keys", localization.string());

    const DebugParameters& debug = Global::DebugParameters();
    const std::string language = debug.UseDefinedLanguage()
                                     ? std::string(Engine::Localization::LanguageName(debug.Language()))
                                     : Engine::Localization::SystemLanguageName();
    Engine::Localization::SetLanguage(language);

    Progress::PlayerProgress& progress = Global::PlayerProgress();
    progress.Initialize();

    if (Debug::AutoplayBot::IsEnabled()) Debug::AutoplayBot::Create();
}

void EnterPoint::Start() {
    // Managers start once the loading screen covers the screen; without a screen manager (tests of the
    // core alone) they start at once.
    UI::UIController* ui = Global::UIController();
    if (!ui) {
        InitializeGame();
        return;
    }
    Engine::Ref<EnterPoint> self(this);
    ui->ShowLoadingScreen([self] {
        if (EnterPoint* entry = self.Get()) entry->InitializeGame();
    });
}

void EnterPoint::InitializeGame() {
    if (initialized) return;
    initialized = true;
    for (const InitializationStep& step : InitializationSteps()) {
        Engine::Log::Debug("start-up: {}", step.name);
        step.run();
    }
    EventBus::GameInitialized.Raise();
    Engine::Destroy(&GetGameObject());
}

} // namespace Orvane::Startup
