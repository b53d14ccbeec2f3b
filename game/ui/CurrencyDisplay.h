#pragma once
// Counters of the player's currencies, the fly-to animation, and two bars.
//
// CurrencyIndicator shows one currency in the short number form. Before its first frame it reads the
// balance; on every CurrencyAmountChanged of its currency it rolls the text from the last amount it
// rolled to up (or down) to the new one over 0.25 s, linear, in unscaled time (it rolls while the game
// is paused); a change during a roll starts a new roll from the last target, so the counter always ends
// on the newest amount. Its optional shop button opens the store tab: `shopTab` names the tab's object,
// whose ISelectableTab component is opened.
// A screen that grants an amount before its icons fly in (the result screen) first calls HoldForFlyIn:
// the counter then keeps its text while the changes arrive, and counts up as the icons land, one share
// of the change per icon, ending on the newest amount with the last one. A hold that no flight comes to
// ends after HoldTimeout seconds of game time with the usual roll, so a counter never stays behind.
//
// CurrencyAnimator (one, on the start scene's canvas beside the screen manager, so it outlives every scene
// change: CurrencyAnimator::Instance, Global::CurrencyAnimator):
// Animate(currency, start, playSound) flies 7 icons of the currency from a world point (screen pixels)
// into the counter of that currency on the top-most screen (the last active counter under the screen
// manager in hierarchy order). Each icon is made at once at the start point as the last child of the
// screen manager's object (above every screen), with the counter icon's sprite and size, no pointer
// target; one after another, 0.065 s of game time apart, each springs to a random point within 150 UI
// units (0.45 s) and then flies to the counter icon (0.5 s) and goes, telling the counter it landed.
// With no such counter nothing happens and nothing sounds. The amount itself is changed by the caller.
// A screen shown while icons fly (the loading screen after the result) ends every flight at once: the
// icons go and their counters take what they were still to count, so no icon is ever drawn over it.
//
// ExperienceBar: a fill (a Slider, or a filled Image) with a "current / max" text and a level badge
// that pulses on a level change. A new animated fill first completes the running one, so the bar never
// runs backwards from a stale point. CurrencyLevel: an amount earned within a level, with its own roll
// and an optional bar; it raises CurrencyLevelAmountChanged. Main thread only.
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Validation.h"
#include "engine/ui/Widgets.h"
#include "game/audio/SoundConfig.h"
#include "game/progress/Currencies.h"
#include "game/ui/ButtonUI.h"

#include <glm/vec2.hpp>

#include <string>

namespace Orvane::UI {

class ScreenBase;

/// A tab that can be opened from elsewhere (the lobby's store tab).
class ISelectableTab {
public:
    virtual ~ISelectableTab() = default;
    /// Selects the tab as a press on it would.
    virtual void Open() = 0;
};

class CurrencyIndicator : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(CurrencyIndicator)
public:
    /// Seconds of one roll.
    static constexpr float AnimationDuration = 0.25f;

    static void Describe(Engine::Fields<CurrencyIndicator>& f) {
        f.Field("currencyType", &CurrencyIndicator::currencyType)
            .Field("icon", &CurrencyIndicator::icon)
            .Field("currencyText", &CurrencyIndicator::currencyText)
            .Field("shopButton", &CurrencyIndicator::shopButton)
            .Field("shopTab", &CurrencyIndicator::shopTab);
    }

    ECurrencyType Currency() const { return currencyType; }
    void SetCurrency(ECurrencyType currency) { currencyType = currency; }
    /// The currency icon, the target of the fly-to animation.
    Engine::UI::Image* Icon() const { return icon.Get(); }
    /// The amount the counter last rolled to.
    int32_t PreviousAmount() const { return previousAmount; }
    /// Seconds of game time a hold waits for icons before it rolls on its own.
    static constexpr float HoldTimeout = 3.0f;
    /// Keeps the shown amount until icons land (see above).
    void HoldForFlyIn();
    /// `count` more icons are on their way here.
    void ExpectLandings(int count);
    /// One icon arrived: the counter moves on by its share of the held change.
    void OnIconLanded();
    /// True while the counter waits for icons.
    bool IsHolding() const { return holding; }

    void Start() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

protected:
    virtual void OnShopButtonClicked();
    virtual void OnCurrencyAmountChanged(ECurrencyType currency);

private:
    void ShowAmount(int32_t amount);
    /// Rolls the text from the last amount rolled to to `amount`.
    void RollTo(int32_t amount);
    /// Ends a hold with a roll to the newest amount.
    void Release();
    void RestartHoldTimeout();

    ECurrencyType currencyType = ECurrencyType::Soft;
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Label> currencyText;
    Engine::Ref<ButtonUI> shopButton;
    Engine::Ref<Engine::GameObject> shopTab;
    int32_t previousAmount = 0;
    Engine::TweenHandle roll;
    bool holding = false;
    int32_t heldFrom = 0;
    int32_t heldTarget = 0;
    int expected = 0;
    int landed = 0;
    Engine::TweenHandle holdTimeout;
};

class CurrencyAnimator : public Engine::Component {
    ENGINE_COMPONENT(CurrencyAnimator)
public:
    /// Radius of the burst, UI units.
    static constexpr float SpawnRadius = 150.0f;
    /// Seconds of the burst movement.
    static constexpr float SpawnAnimationDuration = 0.45f;
    /// Seconds of game time between two icons.
    static constexpr float SpawnInterval = 0.065f;
    /// Seconds of the flight to the counter.
    static constexpr float MoveAnimationDuration = 0.5f;
    static constexpr int ImagesCount = 7;

    static void Describe(Engine::Fields<CurrencyAnimator>& f) {
        f.Field("animationSound", &CurrencyAnimator::animationSound);
    }

    /// The one animator (nullptr before it is created or after it is destroyed).
    static CurrencyAnimator* Instance() { return instance; }

    /// Flies icons from `startPosition` (world, screen pixels) to the counter of `currency`; false when
    /// no counter of it is on screen (nothing happens then).
    bool Animate(ECurrencyType currency, glm::vec2 startPosition, bool playSound);
    /// The counter the icons of `currency` fly to now, or nullptr.
    static CurrencyIndicator* FindTarget(ECurrencyType currency);

    /// Icons in flight now.
    int FlyingCount() const;
    /// Ends every flight at once: the icons go, their counters count what is left.
    void FinishFlights();

    void Awake() override;
    void OnDestroy() override;

private:
    struct Flight {
        Engine::Ref<Engine::GameObject> icon;
        Engine::Ref<CurrencyIndicator> target;
    };
    Engine::Routine AnimationRoutine(std::vector<Engine::Ref<Engine::GameObject>> images, glm::vec3 end);
    void Land(const Engine::Ref<Engine::GameObject>& icon);
    void OnScreenShow(ScreenBase* screen);

    static CurrencyAnimator* instance;
    Audio::SoundID animationSound;
    std::vector<Flight> flights;
};

class ExperienceBar : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(ExperienceBar)
public:
    /// Localization key of the text shown at the top level.
    static constexpr const char* MaxLocalizationKey = "max";

    static void Describe(Engine::Fields<ExperienceBar>& f) {
        f.Field("useSlider", &ExperienceBar::useSlider)
            .Field("mainSlider", &ExperienceBar::mainSlider)
            .Field("slider", &ExperienceBar::slider)
            .Field("experienceValueText", &ExperienceBar::experienceValueText)
            .Field("levelBackground", &ExperienceBar::levelBackground)
            .Field("levelText", &ExperienceBar::levelText)
            .Field("levelTextFormat", &ExperienceBar::levelTextFormat)
            .Field("speedUpdateSlider", &ExperienceBar::speedUpdateSlider);
    }

    /// Fill current / max (animated over speedUpdateSlider seconds if asked), the text, the level.
    void SetExperience(int currentExperience, int maxExperience, int level, bool isAnimateBar,
                       bool isAnimateLevel);
    /// The full bar of the top level with the "max" text.
    void SetExperience(int level, bool isAnimateLevel);
    /// The level number, with a pulse of the badge if asked.
    void SetLevel(int level, bool isAnimateLevel);
    /// The running fill animation (empty when none).
    const Engine::TweenHandle& FillAnimation() const { return fillAnimation; }
    /// The fill shown now, 0..1.
    float Fill() const;

    void Validate(Engine::UI::ValidationReport& report) const override;

protected:
    // Open to the battle pass's bar, which derives from this one.
    void SetFill(float value);

    bool useSlider = false;
    Engine::Ref<Engine::UI::Image> mainSlider;
    Engine::Ref<Engine::UI::Slider> slider;
    Engine::Ref<Engine::UI::Label> experienceValueText;
    Engine::Ref<Engine::GameObject> levelBackground;
    Engine::Ref<Engine::UI::Label> levelText;
    std::string levelTextFormat = "{0}/{1}";
    float speedUpdateSlider = 0.4f;
    Engine::TweenHandle fillAnimation;
    Engine::TweenHandle levelPulse;
    glm::vec3 badgeRestScale{1.0f};
    bool badgeScaleKnown = false;
};

class CurrencyLevel : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(CurrencyLevel)
public:
    static void Describe(Engine::Fields<CurrencyLevel>& f) {
        f.Field("currencyText", &CurrencyLevel::currencyText)
            .Field("currencyIcon", &CurrencyLevel::currencyIcon)
            .Field("sliderContainer", &CurrencyLevel::sliderContainer)
            .Field("slider", &CurrencyLevel::slider)
            .Field("speedUpdateSlider", &CurrencyLevel::speedUpdateSlider);
    }

    /// Seconds of one roll of the amount.
    float AnimationDuration = 0.5f;

    int32_t Amount() const { return amount; }
    /// Sets the icon.
    void Init(Engine::Asset<Engine::UI::Sprite> sprite);
    /// Rolls the text from the last amount to `value` and raises CurrencyLevelAmountChanged.
    void SetLevelCurrencyAmount(int32_t value);
    /// Shows or hides the bar.
    void SetStateSlider(bool state);
    /// The bar at current / max, animated over speedUpdateSlider seconds if asked.
    void SetSlider(int currentAmount, int maxAmount, bool isAnimate);

    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<Engine::UI::Label> currencyText;
    Engine::Ref<Engine::UI::Image> currencyIcon;
    Engine::Ref<Engine::GameObject> sliderContainer;
    Engine::Ref<Engine::UI::Slider> slider;
    float speedUpdateSlider = 0.4f;
    int32_t previousAmount = 0;
    int32_t amount = 0;
    Engine::TweenHandle fillAnimation;
    Engine::TweenHandle roll;
};

} // namespace Orvane::UI
