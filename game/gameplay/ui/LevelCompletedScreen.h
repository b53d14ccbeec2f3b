#pragma once
// The result screen of a level attempt (template "Screens/LevelCompletedScreen"), shown by the level
// flow after a win or a loss (BattleScreens::ShowLevelCompletedScreen).
//
// When its show animation has ended (ShowAndReceiveRewards) the attempt's rewards are decided and granted
// by the plain builder Flow::LevelRewards (game/gameplay/LevelRewards.h: crowns or gems, coins with the
// start-level floor, battle-pass experience, merged by kind), before their cards have appeared; the
// screen then shows what it decided. The cards (the views of RewardContentUI) pop in one by one, 0.25 s
// apart; coin and gem cards send the fly-to animation to this screen's counters, which hold their old
// amounts until then and count up as the coins land. When the last card has
// appeared, `continueButtons` pop in and, when the result cannot be multiplied, the bonus button goes.
//
// The bonus (a RewardedButton at the placement ad_rewarded_multiply_rewards) multiplies the result by
// GeneralParameters.rewardsMultiplier after a rewarded video: the rewards are granted m - 1 more times
// (m times in all) and the cards are shown again with m times the amounts. It is offered only when there
// is something to multiply: no rewards, m <= 1, or a start-level floor hide it. With no rewards at all
// no card is made; the continue buttons then show at once. Continue hides the screen and leaves the
// level (LevelController::LeaveLevel): the main scene is reloaded and the lobby comes up. Main thread
// only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundConfig.h"
#include "game/core/SharedEnums.h"
#include "game/gameplay/BattleSeams.h"
#include "game/progress/Reward.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/RewardedButton.h"
#include "game/ui/ScreenBase.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Orvane::Rewards {
class RewardContentUI;
}

namespace Orvane::UI {

class LevelCompletedScreen : public ScreenBase {
    ENGINE_COMPONENT(LevelCompletedScreen)
public:
    /// Seconds between two reward cards.
    static constexpr float RewardsAppearanceInverval = 0.25f;
    /// Seconds of a card's (and the buttons') pop-in.
    static constexpr float AppearDuration = 0.25f;

    struct Parameters : ScreenParameters {
        Levels::ELevelCompletionStatus Status = Levels::ELevelCompletionStatus::Failed;
        int32_t SoftReward = 0;
        int32_t HardReward = 0;
        /// Fraction of cubes still standing (0 after a win).
        float LevelProgress = 1.0f;
        bool IsLeave = false;

        Parameters() = default;
        explicit Parameters(const Flow::LevelResult& r)
            : Status(r.Status), SoftReward(r.SoftReward), HardReward(r.HardReward),
              LevelProgress(r.LevelProgress), IsLeave(r.IsLeave) {}
    };

    /// Objects shown only for one result (titles, art) and the sound played with it.
    struct LevelCompleteSetting {
        Levels::ELevelCompletionStatus Status = Levels::ELevelCompletionStatus::Success;
        std::vector<Engine::Ref<Engine::GameObject>> Objects;
        Audio::SoundID ShowSound;
        static void Describe(Engine::Fields<LevelCompleteSetting>& f) {
            f.Field("Status", &LevelCompleteSetting::Status)
                .Field("Objects", &LevelCompleteSetting::Objects)
                .Field("ShowSound", &LevelCompleteSetting::ShowSound);
        }
    };

    static void Describe(Engine::Fields<LevelCompletedScreen>& f) {
        f.Field("levelCompleteSettings", &LevelCompletedScreen::levelCompleteSettings)
            .Field("rewardsRoot", &LevelCompletedScreen::rewardsRoot)
            .Field("continueButton", &LevelCompletedScreen::continueButton)
            .Field("continueButtons", &LevelCompletedScreen::continueButtons)
            .Field("bonusButton", &LevelCompletedScreen::bonusButton)
            .Field("bonusText", &LevelCompletedScreen::bonusText)
            .Field("bonusTextFormat", &LevelCompletedScreen::bonusTextFormat)
            .Field("levelText", &LevelCompletedScreen::levelText)
            .Field("levelTextKey", &LevelCompletedScreen::levelTextKey)
            .Field("progressText", &LevelCompletedScreen::progressText)
            .Field("progressTextKey", &LevelCompletedScreen::progressTextKey)
            .Field("card", &LevelCompletedScreen::card)
            .Field("safeArea", &LevelCompletedScreen::safeArea)
            .Field("clearTop", &LevelCompletedScreen::clearTop)
            .Field("clearBottom", &LevelCompletedScreen::clearBottom);
    }

    /// The rewards granted (merged; multiplied for display after the bonus).
    const std::vector<Rewards::Reward>& ReceivedRewards() const { return receivedRewards; }
    /// The reward cards on show, in order.
    std::vector<Rewards::RewardContentUI*> SpawnedRewards() const;
    /// True once the rewards have been decided and granted.
    bool AreRewardsReceived() const { return rewardsReceived; }
    bool IsBonusRewardEnabled() const { return isBonusRewardEnabled; }
    /// True once the bonus has multiplied the rewards.
    bool IsMultiplied() const { return multiplied; }
    ButtonUI* ContinueButton() const { return continueButton.Get(); }
    RewardedButton* BonusButton() const { return bonusButton.Get(); }
    /// Whether the bonus button is shown (its own switch; its group may still be popping in).
    bool IsBonusOffered() const;
    /// Whether every object of continueButtons is shown.
    bool AreContinueButtonsShown() const;

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void OnScreenShown() override;
    void LateUpdate() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

    /// Decides the rewards, grants them and starts showing them (at the end of the show animation).
    void ShowAndReceiveRewards();
    /// After the video: the rewards once more m - 1 times, the cards again with m times the amounts.
    void MultiplyRewards();
    /// Leaves the level.
    void OnContinueButton();

private:
    void SpawnReward(const Rewards::Reward& reward, float delay, std::function<void()> onFinish);
    void OnLastRewardShown();
    void RevealContinueButtons();
    void HideBonus();
    /// The screen's counters of the currencies about to be granted wait for the coins to land.
    void HoldCounters();
    /// Keeps the card between the counters and the bottom of the safe area, shrunk if it must be.
    void FitCard();

    std::vector<LevelCompleteSetting> levelCompleteSettings;
    Engine::Ref<Engine::UI::RectTransform> rewardsRoot;
    Engine::Ref<ButtonUI> continueButton;
    std::vector<Engine::Ref<Engine::GameObject>> continueButtons;
    Engine::Ref<RewardedButton> bonusButton;
    Engine::Ref<Engine::UI::Label> bonusText;
    /// Localization key (or the text itself) of the bonus text; {0} is the multiplier.
    std::string bonusTextFormat = "result_bonus";
    /// Optional: "Level {0}".
    Engine::Ref<Engine::UI::Label> levelText;
    std::string levelTextKey = "gameplay_level";
    /// Optional: the share of the block cleared, {0} in percent (cubes no longer standing: broken by
    /// balls or crashed into the cannon).
    Engine::Ref<Engine::UI::Label> progressText;
    std::string progressTextKey = "result_progress";
    /// Optional: the card (centred) and the safe area it must stay inside, clearTop reference units
    /// below its top (the counters the coins fly to) and clearBottom above its bottom. On a wide
    /// screen (3:4) the card would otherwise run over the counters.
    Engine::Ref<Engine::UI::RectTransform> card;
    Engine::Ref<Engine::UI::RectTransform> safeArea;
    float clearTop = 0.0f;
    float clearBottom = 0.0f;

    std::shared_ptr<Parameters> parameters;
    const LevelCompleteSetting* currentSetting = nullptr;
    std::vector<Rewards::Reward> receivedRewards;
    std::vector<Engine::Ref<Rewards::RewardContentUI>> spawnedRewards;
    bool isBonusRewardEnabled = true;
    bool rewardsReceived = false;
    bool multiplied = false;
    bool leaving = false;
};

} // namespace Orvane::UI
