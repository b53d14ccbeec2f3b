#pragma once
// The one place where game code reaches every manager, scene object, configuration asset and bank.
//
//     Global::PlayerProgress().CompleteLevel();
//     float speed = Global::GeneralParameters().LevelSpeed();
//     if (auto* holder = Global::CoroutinesHolder()) holder->InvokeOnNextFrame(...);
//
// Managers are created on first access (Singleton) and never replaced. Configuration assets load on
// first access from "Parameters/<Type>" and are returned by reference: a missing file logs once and
// gives the type's defaults. Banks load from "DataBanks/<Type>" and may be none. Scene objects are
// whatever instance is live (none before it is created or after it is destroyed).
//
// Adding a system is one line in the list below, with a forward declaration: the accessors are
// templates, so this header needs only the names and each caller includes the type it uses.
//     ORVANE_GLOBAL_MANAGER(Balls::BallsManager, BallsManager)
//     ORVANE_GLOBAL_PARAMETERS(Talents::TalentsParameters, TalentsParameters)
//     ORVANE_GLOBAL_BANK(Perks::PerkBank, PerkBank)
//     ORVANE_GLOBAL_SCENE_OBJECT(UI::UIController, UIController)   // the type has a static Instance()
#include "game/core/Singleton.h"
#include "game/core/StaticConfigAsset.h"

namespace Orvane {

class CameraController;
class CoroutinesHolder;
class VFXManager;
class DaysInGameManager;
class DebugParameters;
class FeelParameters;
class CreativesParameters;
class GeneralParameters;
namespace Audio {
class AudioManager;
class SoundBank;
} // namespace Audio
namespace Balls {
class BallsParameters;
class BallsManager;
} // namespace Balls
namespace Talents {
class TalentsManager;
class TalentsParameters;
} // namespace Talents
namespace BattlePass {
class BattlePassManager;
class BattlePassParameters;
} // namespace BattlePass
namespace Levels {
class LevelsParameters;
class LevelEditorParameters;
} // namespace Levels
namespace Gameplay {
class IPlayerShip;
class Cannon;
} // namespace Gameplay
namespace Flow {
class LevelController;
class IBattleScreens;
} // namespace Flow
namespace Perks {
class PerksManager;
struct PerkBank;
} // namespace Perks
class IGameController;
namespace Progress {
class PlayerProgress;
}
namespace UI {
class UIController;
class CurrencyAnimator;
namespace Lobby {
class LobbyScreenQueueManager;
}
} // namespace UI
namespace MetaSystems {
class MetaSystemsController;
class MetaSystemsParameters;
} // namespace MetaSystems
namespace Servives::Ads {
class AdsManager;
class AdsParameters;
} // namespace Servives::Ads
namespace Content {
class ContentManager;
class ContentParameters;
} // namespace Content
namespace Ranks {
class RanksManager;
class RanksParameters;
} // namespace Ranks
namespace Integrations::IAP {
class IAPManager;
class IAPBank;
} // namespace Integrations::IAP
namespace Integrations::Analytics {
class AnalyticsDataCollector;
class AnalyticsParameters;
} // namespace Integrations::Analytics
namespace Store {
class StoreManager;
class StoreParameters;
} // namespace Store
namespace DailyRewards {
class DailyRewardsManager;
class DailyRewardsParameters;
} // namespace DailyRewards
namespace DailyQuests {
class DailyQuestsManager;
class DailyQuestsParameters;
} // namespace DailyQuests
namespace Achievements {
class AchievementsManager;
class AchievementsParameters;
} // namespace Achievements
namespace Tutorials {
class TutorialsManager;
class TutorialsParameters;
} // namespace Tutorials

#define ORVANE_GLOBAL_MANAGER(Type, Name)                                                                    \
    template <class T = Type> static T& Name() {                                                             \
        return ::Orvane::Singleton<T>::Instance();                                                           \
    }
#define ORVANE_GLOBAL_PARAMETERS(Type, Name)                                                                 \
    template <class T = Type> static const T& Name() {                                                       \
        return ::Orvane::StaticConfigAsset<T>::Get();                                                        \
    }
#define ORVANE_GLOBAL_BANK(Type, Name)                                                                       \
    template <class T = Type> static const T* Name() {                                                       \
        return T::Instance();                                                                                \
    }
#define ORVANE_GLOBAL_SCENE_OBJECT(Type, Name)                                                               \
    template <class T = Type> static T* Name() {                                                             \
        return T::Instance();                                                                                \
    }

class Global {
public:
    // Saved progress: loaded (or made for a first start) on first access.
    template <class T = Progress::PlayerProgress> static T& PlayerProgress() { return T::Instance(); }

    // Scene objects of the start scene.
    ORVANE_GLOBAL_SCENE_OBJECT(Orvane::CoroutinesHolder, CoroutinesHolder)
    ORVANE_GLOBAL_SCENE_OBJECT(Orvane::Audio::AudioManager, AudioManager)
    /// The lobby side of the battle (the game controller publishes it; may be none).
    ORVANE_GLOBAL_SCENE_OBJECT(Orvane::IGameController, GameController)
    /// The battle screens (published by the screen layer; may be none).
    ORVANE_GLOBAL_SCENE_OBJECT(Orvane::Flow::IBattleScreens, BattleScreens)
    ORVANE_GLOBAL_SCENE_OBJECT(Orvane::UI::UIController, UIController)
    ORVANE_GLOBAL_SCENE_OBJECT(Orvane::UI::CurrencyAnimator, CurrencyAnimator)

    // Scene objects of the loaded scene (none between scenes).
    ORVANE_GLOBAL_SCENE_OBJECT(Orvane::CameraController, CameraController)
    ORVANE_GLOBAL_SCENE_OBJECT(Orvane::VFXManager, VFXManager)
    /// The main camera: the camera of the live CameraController, or nullptr.
    template <class T = Orvane::CameraController> static auto* Camera() {
        T* controller = T::Instance();
        return controller ? controller->Camera() : nullptr;
    }
    ORVANE_GLOBAL_SCENE_OBJECT(Orvane::Gameplay::IPlayerShip, PlayerShip)
    ORVANE_GLOBAL_SCENE_OBJECT(Orvane::Gameplay::Cannon, Cannon)
    ORVANE_GLOBAL_SCENE_OBJECT(Orvane::Flow::LevelController, LevelController)

    // Managers.
    ORVANE_GLOBAL_MANAGER(Orvane::DaysInGameManager, DaysInGameManager)
    ORVANE_GLOBAL_MANAGER(Orvane::Balls::BallsManager, BallsManager)
    ORVANE_GLOBAL_MANAGER(Orvane::Talents::TalentsManager, TalentsManager)
    ORVANE_GLOBAL_MANAGER(Orvane::BattlePass::BattlePassManager, BattlePassManager)
    ORVANE_GLOBAL_MANAGER(Orvane::Perks::PerksManager, PerksManager)
    ORVANE_GLOBAL_MANAGER(Orvane::Servives::Ads::AdsManager, AdsManager)
    ORVANE_GLOBAL_MANAGER(Orvane::Integrations::IAP::IAPManager, IAPManager)
    ORVANE_GLOBAL_MANAGER(Orvane::Store::StoreManager, StoreManager)
    ORVANE_GLOBAL_MANAGER(Orvane::DailyRewards::DailyRewardsManager, DailyRewardsManager)
    ORVANE_GLOBAL_MANAGER(Orvane::DailyQuests::DailyQuestsManager, DailyQuestsManager)
    ORVANE_GLOBAL_MANAGER(Orvane::Achievements::AchievementsManager, AchievementsManager)
    ORVANE_GLOBAL_MANAGER(Orvane::MetaSystems::MetaSystemsController, MetaSystemsController)
    ORVANE_GLOBAL_MANAGER(Orvane::UI::Lobby::LobbyScreenQueueManager, LobbyScreenQueueManager)
    ORVANE_GLOBAL_MANAGER(Orvane::Content::ContentManager, ContentManager)
    ORVANE_GLOBAL_MANAGER(Orvane::Ranks::RanksManager, RanksManager)
    ORVANE_GLOBAL_MANAGER(Orvane::Integrations::Analytics::AnalyticsDataCollector, AnalyticsDataCollector)
    ORVANE_GLOBAL_MANAGER(Orvane::Tutorials::TutorialsManager, TutorialsManager)

    // Configuration assets.
    ORVANE_GLOBAL_PARAMETERS(Orvane::GeneralParameters, GeneralParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::DebugParameters, DebugParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::CreativesParameters, CreativesParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::FeelParameters, FeelParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::Balls::BallsParameters, BallsParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::Talents::TalentsParameters, TalentsParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::BattlePass::BattlePassParameters, BattlePassParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::Levels::LevelsParameters, LevelsParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::Levels::LevelEditorParameters, LevelEditorParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::Servives::Ads::AdsParameters, AdsParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::Store::StoreParameters, StoreParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::DailyRewards::DailyRewardsParameters, DailyRewardsParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::DailyQuests::DailyQuestsParameters, DailyQuestsParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::Achievements::AchievementsParameters, AchievementsParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::MetaSystems::MetaSystemsParameters, MetaSystemsParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::Content::ContentParameters, ContentParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::Ranks::RanksParameters, RanksParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::Integrations::Analytics::AnalyticsParameters, AnalyticsParameters)
    ORVANE_GLOBAL_PARAMETERS(Orvane::Tutorials::TutorialsParameters, TutorialsParameters)

    // Data banks.
    ORVANE_GLOBAL_BANK(Orvane::Audio::SoundBank, SoundBank)
    ORVANE_GLOBAL_BANK(Orvane::Perks::PerkBank, PerkBank)
    ORVANE_GLOBAL_BANK(Orvane::Integrations::IAP::IAPBank, IAPBank)
};

} // namespace Orvane
