/*
 * Pays rewards for watched videos through a replaceable provider, and fills the settings a video
 * service needs. A request parks its reward in onRewardedCallback; the provider's finish callback
 * takes it out, pays it if the video was completed and starts the next load. A timer that re-arms
 * itself tries again while nothing is ready. Callbacks given to the provider or the timer reach
 * the manager only through a weak handle to `self`, checked before use. The loader at the end
 * reads AdsParameters from its asset and then lays the user file and the environment over it.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/EventBus.h"
#include "game/core/Timer.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Orvane::Servives::Ads {

std::string_view PlacementName(EAdPlacement placement) {
    switch (placement) {
    case EAdPlacement::ad_rewarded_revive:
        return "ad_rewarded_revive";
    case EAdPlacement::ad_rewarded_free_coins:
        return "ad_rewarded_free_coins";
    case EAdPlacement::ad_rewarded_free_gems:
        return "ad_rewarded_free_gems";
    case EAdPlacement::ad_rewarded_multiply_rewards:
        return "ad_rewarded_multiply_rewards";
    case EAdPlacement::ad_rewarded_reset_daily_quests:
        return "ad_rewarded_reset_daily_quests";
    }
    return "ad_rewarded_unknown";
}

// ---------------------------------------------------------------------------
// Settings. Values are never written to the log: only file names and field names are.

namespace {
// Ties a JSON key and an environment variable to the string member they fill, so one table drives
// both the file pass and the environment pass.
struct SettingField {
    const char* key;
    const char* environment;
    std::string AdsParameters::*member;
};
} // namespace

std::filesystem::path AdsParameters::SettingsFile() {
    return Engine::KeyValueStore::DataFolder() / "ads.json";
}

// A field named by neither source keeps the value it had. The file pass must stay ahead of the
// environment pass, because the later write wins.
void AdsParameters::ApplySettings(const std::filesystem::path& file) {
    // Members are private; the table is built here where they can be named.
    const SettingField fields[] = {
        {"maxSDKKey", "ORVANE_ADS_SDK_KEY", &AdsParameters::maxSDKKey},
        {"androidRewardedVideoAdUnit", "ORVANE_ADS_REWARDED_UNIT_ANDROID",
         &AdsParameters::androidRewardedVideoAdUnit},
        {"iosRewardedVideoAdUnit", "ORVANE_ADS_REWARDED_UNIT_IOS", &AdsParameters::iosRewardedVideoAdUnit},
    };
    // The error_code overload reports a failed lookup as false instead of throwing, so an
    // unreachable file is treated like an absent one.
    std::error_code ec;
    if (!file.empty() && std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Parsed without exceptions: a parser message could quote the secret.
        Engine::Json json = Engine::Json::parse(text.str(), nullptr, false);
        // A syntax error, an empty file included, gives a discarded value; valid JSON such as []
        // is refused as well. Either way the environment below is still read.
        if (json.is_discarded() || !json.is_object()) {
            Engine::Log::Warn("{}: not a JSON object; the ads settings in it are ignored", file.string());
        } else {
            for (const SettingField& f : fields) {
                auto it = json.find(f.key);
                if (it == json.end()) continue;
                // A wrong type costs only this field; the loop goes on with the others.
                if (!it->is_string()) {
                    Engine::Log::Warn("{}: /{}: expected a string; ignored", file.string(), f.key);
                    continue;
                }
                this->*f.member = it->get<std::string>();
            }
        }
    }
    // A variable that is set but empty counts as unset, so it cannot wipe out a value read from
    // the file.
    for (const SettingField& f : fields)
        if (const char* value = std::getenv(f.environment); value && *value) this->*f.member = value;
}

// ---------------------------------------------------------------------------

AdsManager::AdsManager() : self(std::make_shared<AdsManager*>(this)) {}

// The slot behind `self` is nulled before the members go, so a late callback finds either an
// expired handle or a null pointer and does nothing.
AdsManager::~AdsManager() {
    *self = nullptr;
    if (reloadTimer) reloadTimer->Stop();
}

// Only the address of `p` is kept, so the object must live as long as Parameters() is used. Debug
// mode is applied last because OnSdkInitialized clears readiness and would undo its ready mark.
void AdsManager::Initialize(const AdsParameters& p) {
    parameters = &p;
    OnSdkInitialized();
    // A run started with --debug pays rewarded videos at once, as the debug menu's switch does.
    if (Engine::Application::IsDebug()) SetEnabledDebugMode(true);
}

// Loads nothing by itself: a video comes with the next LoadRewardedVideo, which Initialize and the
// reload timer both lead to.
void AdsManager::SetProvider(std::unique_ptr<IRewardedVideoProvider> p) {
    provider = std::move(p);
}

// Repeated calls with the same value stay silent, so the several SetReady(false) steps of start-up
// raise at most one event. The flag is stored before the event, so listeners read the new state.
void AdsManager::SetReady(bool ready) {
    if (isRewardedVideoReady == ready) return;
    isRewardedVideoReady = ready;
    OnRewardedReadyStateChanged.Raise();
}

void AdsManager::ShowRewarded(std::function<void()> onRewarded, EAdPlacement placement) {
    // This path touches neither the parked reward nor the provider, so it pays even when no
    // provider is set.
    if (isDebugModeEnabled) {
        if (onRewarded) onRewarded();
        return;
    }
    const std::string name(PlacementName(placement));
    if (provider && provider->IsShowing()) {
        Engine::Log::Debug("ads: {} asked while a video is on screen; ignored", name);
        return;
    }
    // Parked before Show, because the finish callback carries only the placement and fetches the
    // reward from this member.
    onRewardedCallback = std::move(onRewarded);
    EventBus::RWStarted.Raise(name);
    std::weak_ptr<AdsManager*> weak = self;
    // The order of the tests matters: without a provider or a ready video, Show is not called and
    // no finish callback is handed out.
    const bool shown =
        provider && isRewardedVideoReady && provider->Show(placement, [weak, placement](bool completed) {
            if (auto s = weak.lock(); s && *s) (*s)->OnVideoFinished(completed, placement);
        });
    if (!shown) {
        Engine::Log::Debug("ads: no rewarded video ready for {}", name);
        // Dropped before the event, so its listeners already find HasPendingReward() false.
        onRewardedCallback = {};
        RewardedVideoUnavailable.Raise();
        return;
    }
    SetReady(false); // the prepared video is used up
}

void AdsManager::OnVideoFinished(bool completed, EAdPlacement placement) {
    // Taken out first: the reward runs once, whatever the callback does.
    std::function<void()> reward = std::move(onRewardedCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. Doing this
    // before the reward runs also means that a new request made from inside the reward keeps its
    // own parked callback.
    onRewardedCallback = {};
    if (completed) {
        // The reward comes before the event, so RWCompleted listeners run after it has been
        // granted.
        if (reward) reward();
        EventBus::RWCompleted.Raise(std::string(PlacementName(placement)));
    }
    // A video closed early was used up too, so both endings ask for the next one.
    LoadRewardedVideo();
}

void AdsManager::SetEnabledDebugMode(bool value) {
    isDebugModeEnabled = value;
    // Does the work of SetReady(true): switching debug mode on twice raises the event once.
    if (value && !isRewardedVideoReady) {
        isRewardedVideoReady = true;
        OnRewardedReadyStateChanged.Raise();
    }
}

void AdsManager::OnSdkInitialized() {
    SetReady(false);
    LoadRewardedVideo();
    ReloadRewardedTimer();
}

void AdsManager::InitializeRewardedAds() {
    SetReady(false);
}

// Readiness is cleared before the request, so a provider that answers inside Load, as
// PromoRewardedProvider does, can set it to true without having it overwritten. With no provider
// it stays false.
void AdsManager::LoadRewardedVideo() {
    SetReady(false);
    if (!provider) return;
    std::weak_ptr<AdsManager*> weak = self;
    provider->Load([weak](bool loaded) {
        // A failed load needs no action: the flag is already false and the reload timer will ask
        // again.
        if (auto s = weak.lock(); s && *s && loaded) (*s)->SetReady(true);
    });
}

// Each firing ends by calling this method again, which gives checks at about 3, 6 and 9 seconds.
// The old timer is stopped first so that a repeated call does not leave two chains running.
void AdsManager::ReloadRewardedTimer() {
    if (reloadTimer) reloadTimer->Stop();
    std::weak_ptr<AdsManager*> weak = self;
    reloadTimer = Timer::Create(ReloadInterval, [weak] {
        auto s = weak.lock();
        if (!s || !*s) return;
        AdsManager& m = **s;
        // Readiness is also false while a video plays, since ShowRewarded cleared it; the
        // IsShowing test is what stops a load during playback.
        if (!m.isRewardedVideoReady && m.provider && !m.provider->IsShowing()) m.LoadRewardedVideo();
        m.ReloadRewardedTimer();
    });
}

} // namespace Orvane::Servives::Ads

std::shared_ptr<Orvane::Servives::Ads::AdsParameters>
Engine::ResourceLoader<Orvane::Servives::Ads::AdsParameters>::Load(const std::filesystem::path& file,
                                                                   const std::string& path) {
    using Orvane::Servives::Ads::AdsParameters;
    auto json = Detail::LoadAssetJson(file, path);
    if (!json) return nullptr;
    const std::string fileName = file.string() + ".json";
    // The asset only says which settings exist; a value written there is never used (nor logged).
    if (json->is_object())
        for (const char* key : {"maxSDKKey", "androidRewardedVideoAdUnit", "iosRewardedVideoAdUnit"}) {
            auto it = json->find(key);
            // Wrong types count as values too: a number here draws the warning and is blanked
            // before ReadValue sees it.
            if (it != json->end() && !(it->is_string() && it->get_ref<const std::string&>().empty())) {
                Engine::Log::Warn("{}: /{}: provider keys are settings (environment or {}), not assets; "
                                  "the value here is ignored",
                                  fileName, key, AdsParameters::SettingsFile().filename().string());
                *it = "";
            }
        }
    auto asset = std::make_shared<AdsParameters>();
    ReadContext ctx(fileName);
    ctx.reportUnknownKeys = true;
    ReadValue(*json, *asset, ctx);
    // Must follow ReadValue, which fills the same members from the asset and could otherwise
    // overwrite the machine's settings.
    asset->ApplySettings(AdsParameters::SettingsFile());
    return asset;
}
