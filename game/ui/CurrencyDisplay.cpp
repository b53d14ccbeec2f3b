/*
 * Keeps currency counters, flying icons and progress bars in step with amounts that change
 * elsewhere. A counter normally rolls as soon as its currency changes; during a hold it only notes
 * the new amount and moves on when icons land. For that, HoldForFlyIn must come before Animate,
 * which announces its icons to the counter and records each one as a flight. A flight ends through
 * Land or FinishFlights, and both tell the counter. Tweens reach their component or widget through
 * a Ref and test it before writing, as it may be gone by then.
 */
#include "game/ui/CurrencyDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/core/EventBus.h"
#include "game/core/IntegerFormatter.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/UIController.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

ENGINE_REGISTER_COMPONENT(Orvane::UI::CurrencyIndicator);
ENGINE_REGISTER_COMPONENT(Orvane::UI::CurrencyAnimator);
ENGINE_REGISTER_COMPONENT(Orvane::UI::ExperienceBar);
ENGINE_REGISTER_COMPONENT(Orvane::UI::CurrencyLevel);

namespace Orvane::UI {

namespace {
/// A rolling whole number from `from` to `to` over `seconds`, linear, unscaled, written by `show`.
Engine::TweenHandle RollNumber(const Engine::Component* owner, int32_t from, int32_t to, float seconds,
                               std::function<void(int32_t)> show) {
    // The tween runs on floats, which are exact for whole numbers only up to 16777216: an amount
    // of 16777217 would be shown as 16777216 if the completion step did not write `to` itself.
    return Engine::Tweens::Value(static_cast<float>(from), static_cast<float>(to), seconds,
                                 [show](float v) { show(static_cast<int32_t>(std::lround(v))); })
        .SetEase(Engine::Ease::Linear)
        .SetUnscaled()
        .SetTarget(owner)
        // A float cannot hold every 32-bit amount: the last step writes the exact one.
        .OnComplete([show, to] { show(to); });
}
} // namespace

// ---------------------------------------------------------------------------

void CurrencyIndicator::Start() {
    EventBus::CurrencyAmountChanged.Subscribe(this, &CurrencyIndicator::OnCurrencyAmountChanged);
    if (ButtonUI* b = shopButton.Get()) b->Clicked.Subscribe(this, &CurrencyIndicator::OnShopButtonClicked);
    // The first amount is written at once, without a roll, and becomes the starting point of the
    // next one.
    previousAmount = CurrencyTypeExtensions::GetAmount(currencyType);
    ShowAmount(previousAmount);
}

void CurrencyIndicator::OnDestroy() {
    EventBus::CurrencyAmountChanged.UnsubscribeAll(this);
    if (ButtonUI* b = shopButton.Get()) b->Clicked.UnsubscribeAll(this);
}

void CurrencyIndicator::ShowAmount(int32_t amount) {
    if (Engine::UI::Label* label = currencyText.Get())
        label->SetText(IntegerFormatter::FormatToShort(amount));
}

void CurrencyIndicator::OnCurrencyAmountChanged(ECurrencyType currency) {
    if (currency != currencyType) return;
    const int32_t amount = CurrencyTypeExtensions::GetAmount(currencyType);
    // During a hold neither the text nor previousAmount moves. Only the goal of the count changes,
    // so the shares of icons still to land are measured against the newest amount.
    if (holding) {
        heldTarget = amount;
        return;
    }
    RollTo(amount);
}

void CurrencyIndicator::RollTo(int32_t amount) {
    // Two live rolls would write the same label in turn, so the old one goes first.
    roll.Kill();
    Engine::Ref<CurrencyIndicator> self(this);
    roll = RollNumber(this, previousAmount, amount, AnimationDuration, [self](int32_t v) {
        if (CurrencyIndicator* c = self.Get()) c->ShowAmount(v);
    });
    // Set to the goal right away, not when the roll ends. A change in the middle of a roll from
    // 100 to 150 therefore starts the next roll at 150, whatever number the text had reached.
    previousAmount = amount;
}

void CurrencyIndicator::HoldForFlyIn() {
    // A second call during a hold keeps the start amount and the landings counted so far, and only
    // restarts the timeout.
    if (!holding) {
        holding = true;
        heldFrom = previousAmount;
        heldTarget = CurrencyTypeExtensions::GetAmount(currencyType);
        expected = landed = 0;
    }
    RestartHoldTimeout();
}

void CurrencyIndicator::RestartHoldTimeout() {
    // Counted from the last thing that happened, so a flight that never lands cannot keep the hold.
    holdTimeout.Kill();
    Engine::Ref<CurrencyIndicator> self(this);
    // Unlike the rolls, this wait is not set to unscaled time, so it follows game time.
    holdTimeout = Engine::Tweens::Wait(HoldTimeout).SetTarget(this).OnComplete([self] {
        if (CurrencyIndicator* c = self.Get()) c->Release();
    });
}

void CurrencyIndicator::ExpectLandings(int count) {
    // Without a hold the landings are not counted: the icons still fly, but the text has already
    // rolled by itself. Several flights during one hold add up, so two of 7 icons make 14 expected
    // landings.
    if (!holding || count <= 0) return;
    expected += count;
    RestartHoldTimeout();
}

void CurrencyIndicator::OnIconLanded() {
    // Icons that land after the timeout has released the counter end here and change nothing.
    if (!holding || expected <= 0) return;
    RestartHoldTimeout();
    ++landed;
    // The last icon does not use the share below; Release reads the balance again, so no rounding
    // is left over.
    if (landed >= expected) {
        Release();
        return;
    }
    // Worked out from the start of the hold, not from the previous step, so rounding does not add
    // up. From 100 to 150 with 7 icons, the first landing gives 50 * 1 / 7 = 7 and rolls to 107,
    // the second gives 14 and rolls to 114, the sixth gives 42 and rolls to 142. The 64-bit
    // arithmetic keeps the difference and the product from overflowing.
    const int64_t share =
        static_cast<int64_t>(heldTarget - static_cast<int64_t>(heldFrom)) * landed / expected;
    RollTo(static_cast<int32_t>(heldFrom + share));
}

void CurrencyIndicator::Release() {
    holdTimeout.Kill();
    holding = false;
    expected = landed = 0;
    // Starts from the last share reached, or from the amount before the hold if no icon has
    // landed.
    RollTo(CurrencyTypeExtensions::GetAmount(currencyType));
}

void CurrencyIndicator::OnShopButtonClicked() {
    Engine::GameObject* tab = shopTab.Get();
    if (!tab) return;
    // The tab interface is not a component type itself, so each component is asked whether it also
    // implements it. The first live match is opened and the search stops.
    for (const auto& c : tab->Components())
        if (auto* selectable = dynamic_cast<ISelectableTab*>(c.get()); selectable && !c->IsDestroying()) {
            selectable->Open();
            return;
        }
}

void CurrencyIndicator::Validate(Engine::UI::ValidationReport& report) const {
    if (!icon) report.Problem("icon", "not set");
    if (!currencyText) report.Problem("currencyText", "not set");
    if (shopButton && !shopTab) report.Problem("shopTab", "a shop button is set but no tab to open");
}

// ---------------------------------------------------------------------------

CurrencyAnimator* CurrencyAnimator::instance = nullptr;

void CurrencyAnimator::Awake() {
    instance = this;
    EventBus::ScreenShow.Subscribe(this, &CurrencyAnimator::OnScreenShow);
}

void CurrencyAnimator::OnDestroy() {
    // If another animator has taken over the pointer in the meantime, destroying this one must not
    // clear it.
    if (instance == this) instance = nullptr;
    EventBus::ScreenShow.Unsubscribe(this, &CurrencyAnimator::OnScreenShow);
}

void CurrencyAnimator::OnScreenShow(ScreenBase*) {
    // Which screen is shown makes no difference.
    FinishFlights();
}

int CurrencyAnimator::FlyingCount() const {
    int n = 0;
    // Icons still waiting for their burst count too, because Animate records all of them at once.
    // An entry whose icon object is gone does not.
    for (const Flight& f : flights)
        n += f.icon ? 1 : 0;
    return n;
}

void CurrencyAnimator::Land(const Engine::Ref<Engine::GameObject>& icon) {
    for (auto it = flights.begin(); it != flights.end(); ++it) {
        // An icon that is no longer listed, for example after FinishFlights, matches nothing, so
        // its counter is not told twice.
        if (!(it->icon == icon)) continue;
        // Copied before the erase, which destroys the entry it is read from.
        Engine::Ref<CurrencyIndicator> target = it->target;
        flights.erase(it);
        if (Engine::GameObject* o = icon.Get()) Engine::Destroy(o);
        if (CurrencyIndicator* c = target.Get()) c->OnIconLanded();
        return;
    }
}

void CurrencyAnimator::FinishFlights() {
    if (flights.empty()) return;
    // Stopping the routine keeps further icons from starting.
    StopAllRoutines();
    std::vector<Flight> ending = std::move(flights);
    flights.clear();
    // Each remaining entry counts as one landing. If 3 of 7 icons had landed, these 4 bring the
    // counter to 7 and release its hold. The loop walks a local list, so calls made from it cannot
    // alter what it is walking.
    for (const Flight& f : ending) {
        if (Engine::GameObject* o = f.icon.Get()) Engine::Destroy(o);
        if (CurrencyIndicator* c = f.target.Get()) c->OnIconLanded();
    }
}

CurrencyIndicator* CurrencyAnimator::FindTarget(ECurrencyType currency) {
    UIController* ui = UIController::Instance();
    if (!ui) return nullptr;
    std::vector<CurrencyIndicator*> counters;
    ui->GetGameObject().GetComponentsInChildren(counters, false);
    // Searched from the back, because later objects in the hierarchy are drawn on top. A counter
    // without an icon is passed over: the flight takes its end point, sprite and size from that
    // icon.
    for (auto it = counters.rbegin(); it != counters.rend(); ++it)
        if ((*it)->Currency() == currency && (*it)->Icon()) return *it;
    return nullptr;
}

bool CurrencyAnimator::Animate(ECurrencyType currency, glm::vec2 startPosition, bool playSound) {
    CurrencyIndicator* target = FindTarget(currency);
    // Past this check the UIController exists, since FindTarget returns null without one.
    if (!target) return false;
    UIController* ui = UIController::Instance();
    Engine::UI::Image* icon = target->Icon();
    // Read once here, so the icons do not follow a counter that moves during the flight.
    const glm::vec3 end = icon->GetTransform().Position();

    // The icons take the counter icon's size in the manager's canvas units.
    float scale = 1.0f;
    if (Engine::UI::Canvas* canvas = Engine::UI::RectTransform::Of(ui->GetGameObject()).GetCanvas())
        scale = std::max(1e-4f, canvas->ScaleFactor());
    // Screen pixels become canvas units: an icon 96 pixels wide at a scale factor of 1.5 gets a
    // width of 64. The lower limit on the scale avoids a division by zero.
    const glm::vec2 size = icon->GetRectTransform().ScreenRect().Size() / scale;

    std::vector<Engine::Ref<Engine::GameObject>> images;
    for (int i = 0; i < ImagesCount; ++i) {
        Engine::GameObject* o = Engine::UI::CreateUIObject("CurrencyImage", &ui->GetTransform());
        o->GetTransform().SetAsLastSibling();
        auto* image = o->AddComponent<Engine::UI::Image>();
        image->SetSprite(icon->GetSprite());
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        Engine::UI::RectTransform& rect = Engine::UI::RectTransform::Of(*o);
        rect.SetSizeDelta(size);
        o->GetTransform().SetPosition({startPosition.x, startPosition.y, 0.0f});
        images.emplace_back(o);
        // Recorded before the routine starts, so FinishFlights also covers icons that have not
        // moved yet.
        flights.push_back({Engine::Ref<Engine::GameObject>(o), Engine::Ref<CurrencyIndicator>(target)});
    }
    target->ExpectLandings(ImagesCount);
    StartRoutine(AnimationRoutine(std::move(images), end));
    if (playSound && animationSound.IsValid()) animationSound.Play();
    return true;
}

Engine::Routine CurrencyAnimator::AnimationRoutine(std::vector<Engine::Ref<Engine::GameObject>> images,
                                                   glm::vec3 end) {
    // Icons whose flight never started (the routine stopped) do not stay on screen.
    struct Leftovers {
        std::vector<Engine::Ref<Engine::GameObject>>& list;
        size_t started = 0;
        // Runs when the routine ends or its frame is destroyed. Stopped in the wait after the
        // third icon, `started` is 3 and the icons at 3 to 6 are destroyed; after a full run it
        // equals the list size and nothing is left to do.
        ~Leftovers() {
            for (size_t i = started; i < list.size(); ++i)
                if (Engine::GameObject* o = list[i].Get()) Engine::Destroy(o);
        }
    } leftovers{images};
    for (size_t i = 0; i < images.size(); ++i) {
        // Moved on before the icon is launched: from here its tween sequence is responsible for
        // it.
        leftovers.started = i + 1;
        Engine::GameObject* o = images[i].Get();
        if (o) {
            Engine::UI::RectTransform& rect = Engine::UI::RectTransform::Of(*o);
            const float angle = Engine::Random::Value() * glm::two_pi<float>();
            // The square root spreads the points evenly over the disc instead of crowding them at
            // the centre. A random value of 0.25 gives a radius of 75, and the disc within half
            // the radius holds a quarter of the area.
            const float radius = std::sqrt(Engine::Random::Value()) * SpawnRadius;
            const glm::vec2 burst =
                rect.AnchoredPosition() + radius * glm::vec2(std::cos(angle), std::sin(angle));
            Engine::Ref<Engine::GameObject> image(o);
            Engine::Ref<CurrencyAnimator> self(this);
            // The burst is in anchored canvas units, the flight in world position. The last of 7
            // icons starts after about 6 * 0.065 = 0.39 s and lands near 0.39 + 0.45 + 0.5 = 1.34
            // s, well within the 3 s hold timeout.
            Engine::Tweens::NewSequence()
                .Append(Engine::UI::UITweens::AnchorPos(&rect, burst, SpawnAnimationDuration))
                .Append(Engine::Tweens::Move(&o->GetTransform(), end, MoveAnimationDuration))
                .AppendCallback([self, image] {
                    // With the animator gone the icon only removes itself; a counter still holding
                    // is then released by its own timeout.
                    if (CurrencyAnimator* a = self.Get())
                        a->Land(image);
                    else if (Engine::GameObject* g = image.Get())
                        Engine::Destroy(g);
                })
                .SetTarget(o);
        }
        co_await Engine::Wait::Seconds(SpawnInterval);
    }
}

// ---------------------------------------------------------------------------

float ExperienceBar::Fill() const {
    // Must read the same widget that SetFill writes, because the animated fill takes its start
    // value from here.
    if (useSlider) return slider ? slider->NormalizedValue() : 0.0f;
    return mainSlider ? mainSlider->FillAmount() : 0.0f;
}

void ExperienceBar::SetFill(float value) {
    if (useSlider) {
        if (Engine::UI::Slider* s = slider.Get()) s->SetNormalizedValue(value);
    } else if (Engine::UI::Image* image = mainSlider.Get()) {
        image->SetFillAmount(value);
    }
}

void ExperienceBar::SetExperience(int currentExperience, int maxExperience, int level, bool isAnimateBar,
                                  bool isAnimateLevel) {
    // 30 of 120 gives 0.25. A maximum of zero or less counts as a full bar and avoids the
    // division.
    const float fill =
        maxExperience > 0 ? static_cast<float>(currentExperience) / static_cast<float>(maxExperience) : 1.0f;
    if (isAnimateBar) {
        // Completed through a copy: its completion callback clears the member.
        if (Engine::TweenHandle running = fillAnimation; running.IsActive()) running.Complete();
        Engine::Ref<ExperienceBar> self(this);
        fillAnimation = Engine::Tweens::To([self] { return self ? self->Fill() : 0.0f; },
                                           [self](float v) {
                                               if (ExperienceBar* bar = self.Get()) bar->SetFill(v);
                                           },
                                           fill, speedUpdateSlider)
                            .SetUnscaled()
                            .SetTarget(this)
                            .OnComplete([self] {
                                if (ExperienceBar* bar = self.Get()) bar->fillAnimation = {};
                            });
    } else {
        // A tween left running would write over the value set below.
        if (fillAnimation.IsActive()) fillAnimation.Kill();
        fillAnimation = {};
        SetFill(fill);
    }
    if (Engine::UI::Label* text = experienceValueText.Get())
        text->SetText(Engine::Localization::Format(levelTextFormat, currentExperience, maxExperience));
    SetLevel(level, isAnimateLevel);
}

void ExperienceBar::SetExperience(int level, bool isAnimateLevel) {
    // The top level has no maximum to divide by, so the bar is simply full, and a running fill
    // must not pull it back.
    if (fillAnimation.IsActive()) fillAnimation.Kill();
    fillAnimation = {};
    SetFill(1.0f);
    if (Engine::UI::Label* text = experienceValueText.Get())
        text->SetText(Engine::Localization::Get(MaxLocalizationKey));
    SetLevel(level, isAnimateLevel);
}

void ExperienceBar::SetLevel(int level, bool isAnimateLevel) {
    if (isAnimateLevel)
        if (Engine::GameObject* badge = levelBackground.Get()) {
            Engine::Transform& t = badge->GetTransform();
            // The rest scale is read only once, before the first pulse. Read later, it could catch
            // the badge in mid-pulse and take the enlarged size for the normal one.
            if (!badgeScaleKnown) {
                badgeRestScale = t.LocalScale();
                badgeScaleKnown = true;
            }
            // A pulse during a pulse starts from the rest scale, so the badge never creeps bigger.
            levelPulse.Kill();
            t.SetLocalScale(badgeRestScale);
            // Two yoyo loops of a relative 0.2 take a badge at scale 1 up to 1.2 and back, 0.25 s
            // each way.
            levelPulse = Engine::Tweens::Scale(&t, glm::vec3(0.2f), 0.25f)
                             .SetRelative()
                             .SetLoops(2, Engine::LoopType::Yoyo)
                             .SetUnscaled()
                             .SetTarget(badge);
        }
    if (Engine::UI::Label* text = levelText.Get()) text->SetText(std::to_string(level));
}

void ExperienceBar::Validate(Engine::UI::ValidationReport& report) const {
    // Only the widget chosen by useSlider is required. A missing badge is not reported, as
    // SetLevel then just leaves out the pulse.
    if (useSlider && !slider) report.Problem("slider", "useSlider is on but no slider is set");
    if (!useSlider && !mainSlider) report.Problem("mainSlider", "not set");
    if (!experienceValueText) report.Problem("experienceValueText", "not set");
    if (!levelText) report.Problem("levelText", "not set");
}

// ---------------------------------------------------------------------------

void CurrencyLevel::Init(Engine::Asset<Engine::UI::Sprite> sprite) {
    if (Engine::UI::Image* image = currencyIcon.Get()) image->SetSprite(std::move(sprite));
}

void CurrencyLevel::SetLevelCurrencyAmount(int32_t value) {
    // The old goal becomes the start, even if the previous roll had not reached it.
    previousAmount = amount;
    amount = value;
    roll.Kill();
    Engine::Ref<CurrencyLevel> self(this);
    roll = RollNumber(this, previousAmount, amount, AnimationDuration, [self](int32_t v) {
        if (CurrencyLevel* c = self.Get(); c && c->currencyText)
            c->currencyText->SetText(IntegerFormatter::FormatToShort(v));
    });
    // Raised at once, not at the end of the roll: listeners already read the new value from
    // Amount() while the text is still counting.
    EventBus::CurrencyLevelAmountChanged.Raise();
}

void CurrencyLevel::SetStateSlider(bool state) {
    if (Engine::GameObject* o = sliderContainer.Get()) o->SetActive(state);
}

void CurrencyLevel::SetSlider(int currentAmount, int maxAmount, bool isAnimate) {
    Engine::UI::Slider* s = slider.Get();
    if (!s) return;
    const float fill =
        maxAmount > 0 ? static_cast<float>(currentAmount) / static_cast<float>(maxAmount) : 1.0f;
    // Done for the direct case as well, so no older tween can write to the slider after the new
    // value is set.
    if (Engine::TweenHandle running = fillAnimation; running.IsActive()) running.Complete();
    fillAnimation = {};
    if (!isAnimate) {
        s->SetNormalizedValue(fill);
        return;
    }
    Engine::Ref<Engine::UI::Slider> target(s);
    fillAnimation = Engine::Tweens::To([target] { return target ? target->NormalizedValue() : 0.0f; },
                                       [target](float v) {
                                           if (Engine::UI::Slider* t = target.Get()) t->SetNormalizedValue(v);
                                       },
                                       fill, speedUpdateSlider)
                        .SetUnscaled()
                        .SetTarget(s);
}

void CurrencyLevel::Validate(Engine::UI::ValidationReport& report) const {
    // The icon, the bar and its container are optional, and the methods using them do nothing
    // without them.
    if (!currencyText) report.Problem("currencyText", "not set");
}

} // namespace Orvane::UI
