#pragma once
// The house rewarded video: a full-screen promotion of the game's features that plays for `duration`
// seconds of unscaled time once its show animation has ended, with a countdown (a number and a bar)
// and feature slides that take turns. At the end it reports Finished(true) exactly once, shows its
// "reward earned" look and hides itself `closeDelay` seconds later (the close button hides it at once).
// Closed before the end, or destroyed with the other screens, it reports Finished(false) exactly once.
// Template "Screens/RewardedPromoScreen"; slides with a UIAnimator replay its "Show" state when their
// turn comes.
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <functional>
#include <string>
#include <vector>

namespace Orvane::UI {

class RewardedPromoScreen : public ScreenBase {
    ENGINE_COMPONENT(RewardedPromoScreen)
public:
    struct Parameters : ScreenParameters {
        /// Run once: true when the promo was watched to the end.
        std::function<void(bool completed)> Finished;
        /// The ad placement's name (for the log).
        std::string Placement;
    };
    static void Describe(Engine::Fields<RewardedPromoScreen>& f) {
        f.Field("duration", &RewardedPromoScreen::duration)
            .Field("closeDelay", &RewardedPromoScreen::closeDelay)
            .Field("countdownText", &RewardedPromoScreen::countdownText)
            .Field("countdownBar", &RewardedPromoScreen::countdownBar)
            .Field("closeButton", &RewardedPromoScreen::closeButton)
            .Field("slides", &RewardedPromoScreen::slides)
            .Field("countdownObject", &RewardedPromoScreen::countdownObject)
            .Field("rewardEarnedObject", &RewardedPromoScreen::rewardEarnedObject);
    }

    /// Seconds the promo plays.
    float Duration() const { return duration; }
    /// Seconds left of the countdown.
    float Remaining() const { return std::max(0.0f, duration - elapsed); }
    bool IsCompleted() const { return completed; }
    /// True when this screen plays for these parameters.
    bool IsShowing(const Parameters* p) const { return parameters.get() == p && p != nullptr; }
    /// The slide on show now (-1 before the first).
    int CurrentSlide() const { return currentSlide; }

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void Hide() override;
    void OnScreenShown() override;
    void Update() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnCloseClicked();
    void Complete();
    void Finish(bool watched);
    void ShowSlide(int index);
    void Refresh();
    Engine::Routine CloseLater();

    float duration = 5.0f;
    float closeDelay = 1.2f;
    Engine::Ref<Engine::UI::Label> countdownText;
    Engine::Ref<Engine::UI::Slider> countdownBar;
    Engine::Ref<ButtonUI> closeButton;
    std::vector<Engine::Ref<Engine::GameObject>> slides;
    Engine::Ref<Engine::GameObject> countdownObject;
    Engine::Ref<Engine::GameObject> rewardEarnedObject;

    std::shared_ptr<Parameters> parameters;
    bool running = false;
    bool completed = false;
    bool finished = false;
    float elapsed = 0.0f;
    int currentSlide = -1;
};

} // namespace Orvane::UI
