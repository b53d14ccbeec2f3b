/*
 * Plays a timed slide show and reports once whether it was watched to the end. Show prepares the
 * first slide and the countdown, OnScreenShown starts the clock, and Update advances it until
 * Complete. Completion, hiding and destruction all lead to Finish, which lets only the first
 * report through. `completed` carries the outcome to whichever of them comes later.
 */
#include "game/ui/RewardedPromoScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "game/ui/ButtonUI.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::UI::RewardedPromoScreen);

namespace Orvane::UI {

void RewardedPromoScreen::Show(std::shared_ptr<ScreenParameters> p) {
    ScreenBase::Show(p);
    parameters = TakeParameters<Parameters>(p);
    if (ButtonUI* close = closeButton.Get())
        close->Clicked.Subscribe(this, &RewardedPromoScreen::OnCloseClicked);
    if (Engine::GameObject* o = rewardEarnedObject.Get()) o->SetActive(false);
    if (Engine::GameObject* o = countdownObject.Get()) o->SetActive(true);
    // All slides are turned off first, because ShowSlide hides only the one it replaces.
    for (const auto& slide : slides)
        if (slide) slide->SetActive(false);
    elapsed = 0.0f;
    ShowSlide(0);
    Refresh();
}

void RewardedPromoScreen::OnScreenShown() {
    ScreenBase::OnScreenShown();
    // The clock waits until the screen is shown, so the time spent opening does not count as
    // watched.
    if (!completed && !IsHiding()) running = true;
}

void RewardedPromoScreen::Update() {
    if (!running) return;
    // Unscaled time keeps the countdown going when the game's time scale is 0.
    elapsed += Engine::Time::UnscaledDeltaTime();
    if (!slides.empty()) {
        // Slides share the duration equally: 15 seconds and 3 slides give 5 each, so 7 seconds is
        // index 1. At 15 seconds the index is 3, which is out of range, and the last slide stays.
        const float perSlide = duration / static_cast<float>(slides.size());
        const int index = perSlide > 0 ? static_cast<int>(elapsed / perSlide) : 0;
        if (index != currentSlide && index < static_cast<int>(slides.size())) ShowSlide(index);
    }
    Refresh();
    if (elapsed >= duration) Complete();
}

void RewardedPromoScreen::Refresh() {
    const float remaining = Remaining();
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when no time is left. The bar
    // runs the other way and fills: 5 of 20 seconds left gives 0.75.
    if (Engine::UI::Label* text = countdownText.Get())
        text->SetText(std::to_string(static_cast<int>(std::ceil(remaining))));
    if (Engine::UI::Slider* bar = countdownBar.Get())
        bar->SetNormalizedValue(duration > 0 ? 1.0f - remaining / duration : 1.0f);
}

void RewardedPromoScreen::ShowSlide(int index) {
    // Also covers an empty slide list, for which Show still asks for slide 0.
    if (index < 0 || index >= static_cast<int>(slides.size())) return;
    if (currentSlide >= 0 && currentSlide < static_cast<int>(slides.size()))
        if (Engine::GameObject* old = slides[static_cast<size_t>(currentSlide)].Get()) old->SetActive(false);
    currentSlide = index;
    if (Engine::GameObject* slide = slides[static_cast<size_t>(index)].Get()) {
        slide->SetActive(true);
        if (auto* animator = slide->GetComponent<Engine::UI::UIAnimator>();
            animator && animator->HasState("Show")) {
            animator->Play("Show");
            animator->Update(0.0f);
        }
    }
}

void RewardedPromoScreen::Complete() {
    // Both flags change before the report: Update cannot complete a second time, and a Hide called
    // from the callback already sees the promo as completed.
    running = false;
    completed = true;
    if (Engine::GameObject* o = countdownObject.Get()) o->SetActive(false);
    if (Engine::GameObject* o = rewardEarnedObject.Get()) {
        o->SetActive(true);
        if (auto* animator = o->GetComponent<Engine::UI::UIAnimator>();
            animator && animator->HasState("Show")) {
            animator->Play("Show");
            animator->Update(0.0f);
        }
    }
    // The result is reported now, not when the screen closes, so closing during the delay cannot
    // lose it.
    Finish(true);
    StartRoutine(CloseLater());
}

Engine::Routine RewardedPromoScreen::CloseLater() {
    co_await Engine::Wait::SecondsUnscaled(closeDelay);
    // The player may have closed the screen during the delay.
    if (!IsHiding()) Hide();
}

void RewardedPromoScreen::OnCloseClicked() {
    if (!IsHiding()) Hide();
}

// Stops the clock first, so a screen that is on its way out can no longer complete.
void RewardedPromoScreen::Hide() {
    running = false;
    ScreenBase::Hide();
    // Closed before the end: nothing is earned.
    Finish(completed);
}

void RewardedPromoScreen::Finish(bool watched) {
    if (finished) return;
    // Set before the callback runs: if that hides or destroys this screen, the nested Finish
    // returns at once.
    finished = true;
    if (!parameters) return;
    Engine::Log::Debug("ads: house promo for {} {}", parameters->Placement,
                       watched ? "watched" : "closed early");
    // Copied: the callback may show or destroy screens.
    std::function<void(bool)> callback = parameters->Finished;
    if (callback) callback(watched);
}

// Covers a screen destroyed without Hide, so whoever waits for the result still gets one.
void RewardedPromoScreen::OnDestroy() {
    Finish(completed);
}

void RewardedPromoScreen::Validate(Engine::UI::ValidationReport& report) const {
    ScreenBase::Validate(report);
    if (!countdownText) report.Problem("countdownText", "not set");
    if (!closeButton) report.Problem("closeButton", "not set");
    if (slides.empty()) report.Problem("slides", "no feature slides");
    for (size_t i = 0; i < slides.size(); ++i)
        if (!slides[i]) report.Problem("slides/" + std::to_string(i), "not set");
    // With a duration of 0 the first running Update would complete the promo at once.
    if (duration <= 0) report.Problem("duration", "must be more than 0 seconds");
}

} // namespace Orvane::UI
