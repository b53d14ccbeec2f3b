#pragma once
// Rewarded videos.
//
// A button asks AdsManager for a video at a named placement (ShowRewarded) and gets its reward when the
// video has been watched to the end:
//   - debug mode on: the reward callback runs at once; nothing is raised;
//   - otherwise: the callback is kept (replacing an earlier one) and RWStarted(placement name) is
//     raised. If the provider has a video ready it shows it; watched to the end, the kept callback runs
//     exactly once and RWCompleted(placement name) is raised; closed early, nothing is granted. Without a
//     ready video nothing is granted and RewardedVideoUnavailable is raised (the screen manager shows
//     the player a short "no video" message). A request while a
//     video is on screen is ignored (its reward would otherwise go to the wrong button).
// IsRewardedVideoReady follows the provider (not ready while a video plays and until the next one has
// loaded) and OnRewardedReadyStateChanged is raised on every change. Switching debug mode on marks the
// video ready; switching it off leaves readiness as it is.
//
// The provider is IRewardedVideoProvider; the game's own is the house promo (PromoRewardedProvider: a
// few seconds of full-screen promotion of the game's features with a countdown). A store provider may
// replace it (SetProvider). Start-up sets the house provider, then Initialize hands over the parameters
// and runs the provider hooks: OnSdkInitialized loads the first video and starts the reload
// timer, which every 3 s (game time) loads a video when none is ready. A run started with --debug starts
// in debug mode. The state lives in memory only.
//
// AdsParameters holds a video service's settings: its key and the rewarded ad units. They are settings of
// the machine, never designer data and never logged: the environment (ORVANE_ADS_SDK_KEY,
// ORVANE_ADS_REWARDED_UNIT_ANDROID, ORVANE_ADS_REWARDED_UNIT_IOS) or the user file <data dir>/ads.json
// ({"maxSDKKey": "...", "androidRewardedVideoAdUnit": "...", "iosRewardedVideoAdUnit": "..."}); the
// environment wins. assets/Parameters/AdsParameters.json keeps them empty; a value found there is
// ignored with a warning that names the field, not the value. Main thread only.
#include "engine/scene/Reflect.h"
#include "game/core/Event.h"
#include "game/core/StaticConfigAsset.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Orvane {
class Timer;
}

namespace Orvane::Servives::Ads {

/// Where a rewarded video is asked for; the value's name is the placement text of the events.
enum class EAdPlacement : int32_t {
    ad_rewarded_revive = 0,
    ad_rewarded_free_coins = 1,
    ad_rewarded_free_gems = 2,
    ad_rewarded_multiply_rewards = 3,
    ad_rewarded_reset_daily_quests = 4,
};

/// "ad_rewarded_free_coins" and so on; "ad_rewarded_unknown" for a value outside the list.
std::string_view PlacementName(EAdPlacement placement);

class AdsParameters : public StaticConfigAsset<AdsParameters> {
public:
    ORVANE_ASSET_NAME(AdsParameters)

    const std::string& MaxSDKKey() const { return maxSDKKey; }
    /// The rewarded ad unit (Android's, the one the phone build ships first).
    const std::string& RewardedVideoAdUnit() const { return androidRewardedVideoAdUnit; }
    const std::string& IosRewardedVideoAdUnit() const { return iosRewardedVideoAdUnit; }

    /// Fills the settings from the user file `file` (if it exists) and then from the environment.
    void ApplySettings(const std::filesystem::path& file);
    /// The user settings file: <data dir>/ads.json.
    static std::filesystem::path SettingsFile();

    static void Describe(Engine::Fields<AdsParameters>& f) {
        f.Field("maxSDKKey", &AdsParameters::maxSDKKey)
            .Field("androidRewardedVideoAdUnit", &AdsParameters::androidRewardedVideoAdUnit)
            .Field("iosRewardedVideoAdUnit", &AdsParameters::iosRewardedVideoAdUnit);
    }

private:
    std::string maxSDKKey;
    std::string androidRewardedVideoAdUnit;
    std::string iosRewardedVideoAdUnit;
};

/// What shows rewarded videos.
class IRewardedVideoProvider {
public:
    virtual ~IRewardedVideoProvider() = default;
    /// Prepares a video; `onLoaded(true)` when one can be shown (now or later), false when none.
    virtual void Load(std::function<void(bool loaded)> onLoaded) = 0;
    /// Shows the prepared video; false when it cannot. After true, `onFinished` runs exactly once:
    /// true when the video was watched to the end, false when it was closed early or went away.
    virtual bool Show(EAdPlacement placement, std::function<void(bool completed)> onFinished) = 0;
    /// True while a video is on screen.
    virtual bool IsShowing() const = 0;
};

class AdsManager {
public:
    AdsManager();
    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    /// Raised when IsRewardedVideoReady changes (and when debug mode marks it ready).
    Event<> OnRewardedReadyStateChanged;
    /// Raised when a request finds no video to show; the screen manager tells the player so.
    Event<> RewardedVideoUnavailable;

    /// Start-up: keeps the parameters, then OnSdkInitialized. Set the provider first (start-up sets the
    /// house promo); without one no video is ever ready.
    void Initialize(const AdsParameters& parameters);
    /// The parameters handed over at start-up (nullptr before).
    const AdsParameters* Parameters() const { return parameters; }

    /// Asks for a rewarded video at `placement`; `onRewarded` runs once it has been watched.
    void ShowRewarded(std::function<void()> onRewarded, EAdPlacement placement);
    /// Debug mode rewards every request at once; switching it on marks the video ready.
    void SetEnabledDebugMode(bool value);
    bool IsDebugModeEnabled() const { return isDebugModeEnabled; }
    bool IsRewardedVideoReady() const { return isRewardedVideoReady; }
    /// True while the kept reward callback waits for a video.
    bool HasPendingReward() const { return static_cast<bool>(onRewardedCallback); }

    /// Replaces the provider (nullptr: none; requests then grant nothing).
    void SetProvider(std::unique_ptr<IRewardedVideoProvider> provider);
    IRewardedVideoProvider* Provider() const { return provider.get(); }

    // Provider hooks.
    /// The service is up: not ready, load the first video, start the reload timer.
    void OnSdkInitialized();
    /// Not ready (the rewarded ads start over).
    void InitializeRewardedAds();
    /// Not ready, then asks the provider for a video.
    void LoadRewardedVideo();
    /// Every 3 s of game time: loads a video when none is ready and none is on screen.
    void ReloadRewardedTimer();

    /// Seconds between two reload checks.
    static constexpr float ReloadInterval = 3.0f;

private:
    void SetReady(bool ready);
    void OnVideoFinished(bool completed, EAdPlacement placement);

    const AdsParameters* parameters = nullptr;
    std::function<void()> onRewardedCallback;
    bool isDebugModeEnabled = false;
    bool isRewardedVideoReady = false;
    std::unique_ptr<IRewardedVideoProvider> provider;
    std::shared_ptr<Timer> reloadTimer;
    // Callbacks handed to the provider and the timer hold this weakly: the manager may go first (tests).
    std::shared_ptr<AdsManager*> self;
};

} // namespace Orvane::Servives::Ads

ENGINE_ENUM_NAMES(Orvane::Servives::Ads::EAdPlacement,
                  {Orvane::Servives::Ads::EAdPlacement::ad_rewarded_revive, "ad_rewarded_revive"},
                  {Orvane::Servives::Ads::EAdPlacement::ad_rewarded_free_coins, "ad_rewarded_free_coins"},
                  {Orvane::Servives::Ads::EAdPlacement::ad_rewarded_free_gems, "ad_rewarded_free_gems"},
                  {Orvane::Servives::Ads::EAdPlacement::ad_rewarded_multiply_rewards,
                   "ad_rewarded_multiply_rewards"},
                  {Orvane::Servives::Ads::EAdPlacement::ad_rewarded_reset_daily_quests,
                   "ad_rewarded_reset_daily_quests"});

template <> struct Engine::ResourceLoader<Orvane::Servives::Ads::AdsParameters> {
    static std::shared_ptr<Orvane::Servives::Ads::AdsParameters> Load(const std::filesystem::path& file,
                                                                      const std::string& path);
};
