// Rewarded videos: debug mode, a request without a video, the house promo (the reward exactly once after
// the countdown, nothing when closed early or destroyed, readiness and its events), rewarded buttons,
// and the provider settings that never reach the assets or the log.
#include "UIFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdsManager.h"
#include "game/core/Global.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/PromoRewardedProvider.h"
#include "game/ui/RewardedButton.h"
#include "game/ui/RewardedPromoScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace Orvane;
using namespace Orvane::UI;
using Orvane::Servives::Ads::AdsManager;
using Orvane::Servives::Ads::AdsParameters;
using Orvane::Servives::Ads::EAdPlacement;

namespace {

// Drives the ads manager through the house promo on a test canvas and checks what a request
// raises, when its callback runs and how readiness moves. The fixture records readiness changes
// and the placements carried by RWStarted and RWCompleted, so a test can compare whole sequences.
// SetUp installs the provider but does not initialize the manager: tests that need a ready video
// call Initialize first, then ShowRewarded opens the promo screen and stepping time runs its
// countdown. The last test leaves the screens aside and checks how settings from the user file,
// the environment and the asset combine.
class AdsTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        ui = MakeCanvasWithTexts(nullptr);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use `ui`
        // without checking it again.
        ASSERT_NE(ui, nullptr);
        ads = &Global::AdsManager();
        // Installed before the readiness listener is added, so nothing raised by this call can
        // land in `readiness`.
        ads->SetProvider(std::make_unique<PromoRewardedProvider>());
        // Reads the state back inside the event, so an entry is right only if the manager updates
        // its flag before it raises the change.
        ads->OnRewardedReadyStateChanged.Subscribe(
            this, [this] { readiness.push_back(ads->IsRewardedVideoReady()); });
        EventBus::RWStarted.Subscribe(this, [this](const std::string& p) { started.push_back(p); });
        EventBus::RWCompleted.Subscribe(this, [this](const std::string& p) { completed.push_back(p); });
    }
    // Looked up afresh on each call because the screen goes away when it closes; a null result is
    // how the tests see that it has closed.
    RewardedPromoScreen* Promo() const { return ui->GetScreen<RewardedPromoScreen>(); }
    /// From the request to the end of the countdown: the show animation and the promo's duration.
    void WatchToTheEnd() { StepSeconds(0.5f + Promo()->Duration()); }

    UIController* ui = nullptr;
    AdsManager* ads = nullptr;
    // One entry per change event, oldest first, so its size also shows an event that should not
    // have been raised.
    std::vector<bool> readiness;
    std::vector<std::string> started, completed;
};

TEST_F(AdsTest, DebugModeRewardsAtOnceRaisesNothingAndMarksTheVideoReady) {
    int rewards = 0;
    // Readiness turns true here although Initialize was not called.
    ads->SetEnabledDebugMode(true);
    EXPECT_TRUE(ads->IsRewardedVideoReady());
    EXPECT_EQ(readiness, std::vector<bool>{true});
    ads->ShowRewarded([&] { ++rewards; }, EAdPlacement::ad_rewarded_free_coins);
    // No frame is stepped in between, so the callback has to run inside ShowRewarded.
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Promo(), nullptr);
    ads->SetEnabledDebugMode(false); // readiness stays
    EXPECT_TRUE(ads->IsRewardedVideoReady());
    EXPECT_EQ(readiness.size(), 1u);
}

TEST_F(AdsTest, WithoutAVideoARequestIsAnnouncedAndGrantsNothing) {
    // Takes away the promo provider that SetUp installed.
    ads->SetProvider(nullptr);
    int rewards = 0;
    ads->ShowRewarded([&] { ++rewards; }, EAdPlacement::ad_rewarded_multiply_rewards);
    EXPECT_EQ(started, std::vector<std::string>{"ad_rewarded_multiply_rewards"});
    EXPECT_TRUE(ui->IsOnScreen<MessageScreen>()); // the player hears why nothing happens
    // Leaves time for a late reward to show up before the counters are read.
    StepSeconds(10);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(completed.empty());
    // The callback is dropped, not kept for some later video to pay out.
    EXPECT_FALSE(ads->HasPendingReward());
}

TEST_F(AdsTest, TheHousePromoRewardsExactlyOnceAfterItsCountdown) {
    ads->Initialize(Global::AdsParameters());
    // Ready within the Initialize call, before a single frame has run.
    EXPECT_TRUE(ads->IsRewardedVideoReady());
    EXPECT_EQ(readiness, std::vector<bool>{true});

    int rewards = 0;
    ads->ShowRewarded([&] { ++rewards; }, EAdPlacement::ad_rewarded_free_gems);
    EXPECT_EQ(started, std::vector<std::string>{"ad_rewarded_free_gems"});
    ASSERT_NE(Promo(), nullptr);
    EXPECT_FALSE(ads->IsRewardedVideoReady()); // the video is in use
    EXPECT_EQ(readiness, (std::vector<bool>{true, false}));

    // Adds up to the duration minus 0.1 s, so even a countdown that began at once is not over yet.
    StepSeconds(0.4f + Promo()->Duration() - 0.5f);
    EXPECT_EQ(rewards, 0);
    EXPECT_GT(Promo()->CurrentSlide(), 0); // the features take turns
    // The total is now the duration plus 0.5 s, the same span that WatchToTheEnd steps.
    StepSeconds(0.6f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(completed, std::vector<std::string>{"ad_rewarded_free_gems"});
    EXPECT_TRUE(ads->IsRewardedVideoReady()); // the next one is loaded
    EXPECT_EQ(readiness, (std::vector<bool>{true, false, true}));

    // It closes itself; nothing more is granted, however long the game runs.
    StepSeconds(3);
    EXPECT_EQ(Promo(), nullptr);
    StepSeconds(10);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(AdsTest, ThePromoCountsDownWhileTheGameIsPaused) {
    ads->Initialize(Global::AdsParameters());
    int rewards = 0;
    // With the scale at zero only unscaled time advances, so the countdown must not depend on
    // scaled time.
    Engine::Time::SetTimeScale(0.0f);
    ads->ShowRewarded([&] { ++rewards; }, EAdPlacement::ad_rewarded_free_coins);
    WatchToTheEnd();
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, ClosingThePromoEarlyOrLosingItGrantsNothingAndTheNextVideoStillWorks) {
    ads->Initialize(Global::AdsParameters());
    int rewards = 0;
    ads->ShowRewarded([&] { ++rewards; }, EAdPlacement::ad_rewarded_free_coins);
    StepSeconds(2);
    Engine::GameObject* close = Promo()->GetGameObject().Find("SafeArea/Top/Close");
    ASSERT_NE(close, nullptr);
    Tap(*close);
    // Long enough for a countdown that survived the close to run out and pay by mistake.
    StepSeconds(8);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(Promo(), nullptr);
    // An early close still makes the next video ready, otherwise the requests below could not
    // play.
    EXPECT_TRUE(ads->IsRewardedVideoReady());

    // Destroyed with every other screen (a scene change), it also grants nothing.
    ads->ShowRewarded([&] { ++rewards; }, EAdPlacement::ad_rewarded_free_coins);
    StepSeconds(1);
    // This path does not go through the close button, so the request has to end with the screen
    // itself.
    ui->DestroyAllScreens();
    StepSeconds(8);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(ads->IsRewardedVideoReady());

    // And the next one is watched and paid.
    ads->ShowRewarded([&] { ++rewards; }, EAdPlacement::ad_rewarded_free_coins);
    WatchToTheEnd();
    // The three requests share one counter: a late reward from either cut-short promo would make
    // this 2.
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, ASecondRequestWhileThePromoPlaysIsIgnored) {
    ads->Initialize(Global::AdsParameters());
    // Separate counters show which of the two callbacks was paid.
    int first = 0, second = 0;
    ads->ShowRewarded([&] { ++first; }, EAdPlacement::ad_rewarded_free_coins);
    StepSeconds(1);
    ads->ShowRewarded([&] { ++second; }, EAdPlacement::ad_rewarded_free_gems);
    // The ignored request does not raise RWStarted either.
    EXPECT_EQ(started.size(), 1u);
    WatchToTheEnd();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(AdsTest, ARewardedButtonFollowsReadinessAndRaisesRewardedAfterTheVideo) {
    // The two state names in the button's settings refer to the child objects below; the button
    // switches between them as readiness changes.
    WriteAsset("Templates/Rewarded.json", R"({"name": "Bonus", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 160]}, {"type": "Image"},
        {"type": "RewardedButton", "placement": "ad_rewarded_multiply_rewards", "loadingStateObject": "Loading",
         "readyStateObject": "Ready"}],
      "children": [{"name": "Loading", "components": [{"type": "RectTransform"}]},
                   {"name": "Ready", "components": [{"type": "RectTransform"}]}]})");
    // A short promo for this test: 0.1 s to show and 2 s of countdown fit into the 2.5 s stepped
    // below.
    WriteAsset("Screens/RewardedPromoScreen.json", R"({"name": "Promo", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "CanvasGroup"},
        {"type": "UIAnimator", "states": [
          {"name": "Show", "tracks": [{"property": "Alpha", "from": 0, "to": 1, "duration": 0.1}]},
          {"name": "Hide", "tracks": [{"property": "Alpha", "to": 0, "duration": 0.1}]}]},
        {"type": "RewardedPromoScreen", "duration": 2}]})");
    Engine::GameObject* o =
        Engine::Instantiate(std::string_view("Templates/Rewarded"), &ui->ScreensContainer()->GetTransform());
    auto* button = o->GetComponent<RewardedButton>();
    int rewarded = 0;
    button->Rewarded.Subscribe(this, [&] { ++rewarded; });
    EXPECT_NEAR(button->PressedScale(), AnimatedButton::ScaleMultiplier, 1e-6f);
    // Nothing is ready before Initialize, so the button starts in its loading state.
    EXPECT_TRUE(o->Find("Loading")->ActiveSelf());
    EXPECT_FALSE(o->Find("Ready")->ActiveSelf());

    ads->Initialize(Global::AdsParameters());
    // Switched by the readiness event itself, without a frame in between.
    EXPECT_FALSE(o->Find("Loading")->ActiveSelf());
    EXPECT_TRUE(o->Find("Ready")->ActiveSelf());

    Step();
    Tap(*o);
    EXPECT_EQ(started, std::vector<std::string>{"ad_rewarded_multiply_rewards"});
    EXPECT_TRUE(o->Find("Loading")->ActiveSelf()); // the video is in use
    StepSeconds(2.5f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(o->Find("Ready")->ActiveSelf());
}

TEST_F(AdsTest, ProviderSettingsComeFromTheUserFileAndTheEnvironmentAndAreNeverLogged) {
    // A different value per source, so the checks below tell which source won and the log can be
    // searched for each one.
    const std::string fileKey = "file-key-5f3a9", envKey = "env-key-77c1e", leaked = "asset-key-0b2d4";
    WriteAsset("Parameters/AdsParameters.json",
               R"({"maxSDKKey": ")" + leaked +
                   R"(", "androidRewardedVideoAdUnit": "", "iosRewardedVideoAdUnit": ""})");
    {
        // The inner scope closes the stream, which puts the text on disk before ApplySettings
        // reads it.
        std::ofstream settings(AdsParameters::SettingsFile());
        // The last value is a number on purpose: it is reported by its path and stays empty, while
        // the two valid settings beside it still apply.
        settings << R"({"maxSDKKey": ")" << fileKey << R"(", "androidRewardedVideoAdUnit": "unit-android",
                       "iosRewardedVideoAdUnit": 5})";
    }
    Engine::Log::Capture capture;
    AdsParameters fromFile;
    fromFile.ApplySettings(AdsParameters::SettingsFile());
    EXPECT_EQ(fromFile.MaxSDKKey(), fileKey);
    EXPECT_EQ(fromFile.RewardedVideoAdUnit(), "unit-android");
    EXPECT_EQ(fromFile.IosRewardedVideoAdUnit(), "");
    EXPECT_TRUE(capture.Contains("/iosRewardedVideoAdUnit: expected a string"));

    ::setenv("ORVANE_ADS_SDK_KEY", envKey.c_str(), 1);
    // The variable is set only around this call, so the environment has to be read during it.
    const AdsParameters& loaded = Global::AdsParameters();
    ::unsetenv("ORVANE_ADS_SDK_KEY");
    EXPECT_EQ(loaded.MaxSDKKey(), envKey); // the environment wins over the file; the asset never counts
    // The environment replaces only the key; the ad unit still comes from the file.
    EXPECT_EQ(loaded.RewardedVideoAdUnit(), "unit-android");
    EXPECT_TRUE(capture.Contains("AdsParameters.json: /maxSDKKey: provider keys are settings"));
    // Run while the capture is still open, so whatever Initialize logs is searched too.
    ads->Initialize(loaded);
    for (const std::string& line : capture.Lines())
        for (const std::string& secret : {fileKey, envKey, leaked})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;

    // A broken settings file says so without quoting it.
    {
        std::ofstream settings(AdsParameters::SettingsFile());
        // The syntax breaks right after the key, where an error message that quotes its
        // surroundings would print it.
        settings << "{\"maxSDKKey\": \"" << fileKey << "\" oops";
    }
    capture.Clear();
    AdsParameters broken;
    broken.ApplySettings(AdsParameters::SettingsFile());
    EXPECT_EQ(broken.MaxSDKKey(), "");
    // Exactly one line: the failure is reported, and only once.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].find(fileKey), std::string::npos);
}

} // namespace
