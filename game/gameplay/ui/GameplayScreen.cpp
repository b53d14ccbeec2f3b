/*
 * Runs the display over a level in play and turns the first press on the field into the level's
 * start. The press travels from CannonInput through JoystickController's own event to
 * GameplayScreen, which reacts once and drops its subscription. Coins and perk choices arrive over
 * the EventBus instead: the currency indicator counts towards each new amount, and the stars go
 * out one at a time. Show has to run before the screen reacts to anything, since it makes the
 * subscriptions and sets isContentMode, which OnEnable relies on later. While the hint is active,
 * it is placed anew every LateUpdate.
 */
#include "game/gameplay/ui/GameplayScreen.h"

#include "engine/localization/Localization.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventBus.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/core/IntegerFormatter.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/CannonInput.h"
#include "game/gameplay/CreativesParameters.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ui/PauseScreen.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <cmath>
#include <vector>

ENGINE_REGISTER_COMPONENT(Orvane::UI::JoystickController);
ENGINE_REGISTER_COMPONENT(Orvane::UI::LevelCurrencyIndicator);
ENGINE_REGISTER_COMPONENT(Orvane::UI::GameplayScreen);

namespace Orvane::UI {

// ---------------------------------------------------------------------------------------------
// Touch area

void JoystickController::OnEnable() {
    // The input's event belongs to the class, not to one instance, so it can outlive this
    // component; OnDisable has to take the subscription back. A disabled touch area passes no
    // press on.
    Gameplay::CannonInput::InputPress.Subscribe(this, &JoystickController::OnInputPress);
}

void JoystickController::OnDisable() {
    Gameplay::CannonInput::InputPress.Unsubscribe(this, &JoystickController::OnInputPress);
}

bool JoystickController::IsPressed() const {
    const Gameplay::CannonInput* input = Gameplay::CannonInput::Current();
    // Without a current input nothing can be held, so the answer is false.
    return input && input->IsPressed();
}

void JoystickController::ResetState() {
    if (Gameplay::CannonInput* input = Gameplay::CannonInput::Current()) input->ResetState();
}

// ---------------------------------------------------------------------------------------------
// Coins earned

void LevelCurrencyIndicator::Awake() {
    // Subscribed from Awake to OnDestroy, not just while enabled, so changes also reach a hidden
    // indicator; OnAmountChanged then writes the amount without counting.
    EventBus::LevelCurrencyAmountChanged.Subscribe(this, &LevelCurrencyIndicator::OnAmountChanged);
    const Flow::LevelController* controller = Flow::LevelController::Current();
    // Starting from the amount already earned keeps the first change from counting up from 0 in
    // the middle of a level.
    previousAmount = controller ? controller->EarnedSoftCurrency() : 0;
    ShowAmount(previousAmount);
}

void LevelCurrencyIndicator::OnDestroy() {
    EventBus::LevelCurrencyAmountChanged.Unsubscribe(this, &LevelCurrencyIndicator::OnAmountChanged);
    countAnimation.Kill();
}

void LevelCurrencyIndicator::ShowAmount(int32_t amount) {
    if (Engine::UI::Label* label = currencyText.Get())
        label->SetText(IntegerFormatter::FormatToShort(amount));
}

void LevelCurrencyIndicator::OnAmountChanged(int amount) {
    // A count still running jumps to its end, so the next one starts from a shown number.
    if (countAnimation.IsActive()) countAnimation.Complete();
    countAnimation = {};
    // previousAmount is the target of the latest count, not the number on the label, so it must be
    // read before it is overwritten. Example: a count from 10 to 25 shows 18 halfway when 40
    // arrives; completing it shows 25, and the new count runs from 25 to 40.
    const int32_t from = previousAmount;
    previousAmount = amount;
    // With no difference, or while the indicator is inactive, there is nothing to animate and the
    // amount is written directly.
    if (from == amount || !IsActiveAndEnabled()) {
        ShowAmount(amount);
        return;
    }
    // The tween's callbacks hold this reference instead of a bare `this`, and test it before each
    // use, because they run later than this call.
    Engine::Ref<LevelCurrencyIndicator> self(this);
    countAnimation =
        Engine::Tweens::Value(static_cast<float>(from), static_cast<float>(amount), AnimationDuration,
                              [self](float v) {
                                  if (LevelCurrencyIndicator* c = self.Get())
                                      c->ShowAmount(static_cast<int32_t>(std::lround(v)));
                              })
            .SetEase(Engine::Ease::Linear)
            .SetUnscaled()
            .SetTarget(this)
            .OnComplete([self, amount] {
                // Writes the exact integer at the end. The tween counts in float, which holds
                // whole numbers exactly only up to 16,777,216, so a larger amount could otherwise
                // stop slightly off.
                if (LevelCurrencyIndicator* c = self.Get()) c->ShowAmount(amount);
            });
}

void LevelCurrencyIndicator::Validate(Engine::UI::ValidationReport& report) const {
    if (!currencyText) report.Problem("currencyText", "not set");
}

// ---------------------------------------------------------------------------------------------
// The screen

void GameplayScreen::Show(std::shared_ptr<ScreenParameters> p) {
    ScreenBase::Show(p);
    // The result may be null; later uses test it, and without parameters the hint is not skipped
    // and no start callback runs.
    parameters = TakeParameters<Parameters>(p);
    if (ButtonUI* pause = pauseButton.Get())
        pause->Clicked.Subscribe(this, &GameplayScreen::OnPauseButtonClicked);
    if (JoystickController* stick = joystick.Get())
        stick->InputPress.Subscribe(this, &GameplayScreen::OnStartGameClicked);
    const bool skip = parameters && parameters->SkipTutorial;
    // The hint is only ever switched off by this class, so whether it shows at all starts with the
    // template's own active state.
    if (Engine::GameObject* hint = tutorialOverlay.Get();
        hint && (skip || Global::CreativesParameters().CreativeMode()))
        hint->SetActive(false);
    isContentMode = GameMode::IsContentMode();
    if (isContentMode) {
        // Counts down from the last star: four stars give 3, 2, 1, 0 and then -1 for none left. An
        // empty row starts at -1 at once.
        currentPerkIndex = static_cast<int>(perkStars.size()) - 1;
        // OnEnable may already have run while isContentMode was still false and so skipped the
        // subscription; it is made up for here. If the screen is disabled now, the next OnEnable
        // does it. listensToPerks keeps the two places from subscribing twice.
        if (!listensToPerks && IsActiveAndEnabled()) {
            EventBus::PerkSelected.Subscribe(this, &GameplayScreen::OnPerkSelected);
            listensToPerks = true;
        }
    } else {
        currentPerkIndex = -1;
        // Outside picture levels the stars' whole objects are switched off, unlike a used star,
        // which only loses its graphic.
        for (const auto& star : perkStars)
            if (Engine::UI::Graphic* g = star.Get()) g->GetGameObject().SetActive(false);
    }
    if (Engine::UI::Label* label = levelText.Get()) {
        const Flow::LevelController* controller = Flow::LevelController::Current();
        // The level index counts from 0 and players count from 1, so index 0 is shown as 1.
        if (controller)
            label->SetText(Engine::Localization::Format(Engine::Localization::Get(levelTextKey),
                                                        controller->LoadingLevelIndex() + 1));
        else
            label->GetGameObject().SetActive(false);
    }
    // Places the hint straight away, so it need not wait for the first LateUpdate.
    PlaceHint();
}

void GameplayScreen::LateUpdate() {
    // Repeated because the cannon's place on the screen and the canvas scale can both change while
    // the hint is up.
    PlaceHint();
}

void GameplayScreen::PlaceHint() {
    Engine::GameObject* hint = tutorialOverlay.Get();
    // An inactive hint needs no placing, and a distance of 0 or less keeps the template's
    // position.
    if (!hint || !hint->ActiveSelf() || hintAboveCannon <= 0.0f) return;
    const Gameplay::Cannon* cannon = Gameplay::Cannon::Current();
    const Engine::Camera* camera = Engine::Camera::Main();
    const Engine::Transform* pivot = cannon ? cannon->healthBarPivot.Get() : nullptr;
    auto* rect = hint->GetComponent<Engine::UI::RectTransform>();
    Engine::Transform* up = hint->GetTransform().Parent();
    auto* parent = up ? up->GetGameObject().GetComponent<Engine::UI::RectTransform>() : nullptr;
    if (!camera || !pivot || !rect || !parent) return;
    const Engine::UI::Canvas* canvas = rect->GetCanvas();
    // Screen rectangles are in pixels and the layout in canvas units, so lengths are divided by
    // this. The floor keeps a scale of 0 from dividing by zero.
    const float scale = canvas ? std::max(canvas->ScaleFactor(), 1e-4f) : 1.0f;
    // The hint's lowest edge, its children included, in its own rectangle's units.
    float lowest = 0.0f;
    const Engine::UI::Rect own = rect->ScreenRect();
    std::vector<Engine::UI::RectTransform*> parts;
    hint->GetComponentsInChildren(parts);
    // `lowest` starts at 0, the hint's own bottom edge, so only parts hanging below it count.
    // Example at scale 2: the hint's edge at 400 px and a child's at 360 px give (360 - 400) / 2 =
    // -20.
    for (const Engine::UI::RectTransform* part : parts)
        lowest = std::min(lowest, (part->ScreenRect().Y - own.Y) / scale);
    const float barScreenY = camera->WorldToScreenPoint(pivot->Position()).y;
    // The height wanted for the hint's own bottom edge, measured from the parent's. With the bar
    // point at 300 px, the parent's edge at 0, scale 2, a distance of 30 and lowest -20, it is 150
    // + 30 + 20 = 200; the hanging child then ends at 180, just 30 above the bar point.
    const float bottom = (barScreenY - parent->ScreenRect().Y) / scale + hintAboveCannon - lowest;
    const glm::vec2 anchor = rect->AnchorMin();
    if (anchor.y != rect->AnchorMax().y) return; // stretched vertically: nothing to place
    const float parentHeight = parent->ScreenRect().Height / scale;
    // An anchored position runs from the anchor to the pivot, so the pivot's height is added and
    // the anchor's taken off. SizeDelta().y equals the height only because the vertical anchors
    // coincide, as checked above. Example: bottom 200, height 100, pivot and anchor 0.5 and parent
    // height 1000 give 200 + 50 - 500 = -250.
    const float anchored = bottom + rect->Pivot().y * rect->SizeDelta().y - anchor.y * parentHeight;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, anchored});
}

void GameplayScreen::OnEnable() {
    // Does nothing before the first Show, as isContentMode is still false; afterwards it restores
    // what OnDisable removed.
    if (isContentMode && !listensToPerks) {
        EventBus::PerkSelected.Subscribe(this, &GameplayScreen::OnPerkSelected);
        listensToPerks = true;
    }
}

void GameplayScreen::OnDisable() {
    if (listensToPerks) {
        EventBus::PerkSelected.Unsubscribe(this, &GameplayScreen::OnPerkSelected);
        listensToPerks = false;
    }
}

void GameplayScreen::OnDestroy() {
    EventBus::PerkSelected.Unsubscribe(this, &GameplayScreen::OnPerkSelected);
    // The press subscription is still in place if the level was never started.
    if (JoystickController* stick = joystick.Get()) stick->InputPress.UnsubscribeAll(this);
}

void GameplayScreen::OnPerkSelected() {
    // A picture level offers no more choices than it has stars; one more finds none left.
    if (currentPerkIndex < 0 || currentPerkIndex >= static_cast<int>(perkStars.size())) return;
    // Only the graphic is disabled and its object stays active. An unset star still uses up its
    // turn, because the index moves on either way.
    if (Engine::UI::Graphic* g = perkStars[static_cast<size_t>(currentPerkIndex)].Get()) g->SetEnabled(false);
    --currentPerkIndex;
}

int GameplayScreen::LitPerkStars() const {
    int lit = 0;
    // Counts graphics that are enabled on active objects, so used stars and the row hidden outside
    // picture levels are both left out.
    for (const auto& star : perkStars)
        if (const Engine::UI::Graphic* g = star.Get(); g && g->IsActiveAndEnabled()) ++lit;
    return lit;
}

void GameplayScreen::OnStartGameClicked() {
    // `started` is never reset, so one screen instance starts a level at most once, however many
    // presses arrive.
    if (started) return;
    started = true;
    if (JoystickController* stick = joystick.Get())
        stick->InputPress.Unsubscribe(this, &GameplayScreen::OnStartGameClicked);
    if (Engine::GameObject* hint = tutorialOverlay.Get()) hint->SetActive(false);
    if (parameters && parameters->StartGameClicked) parameters->StartGameClicked();
}

void GameplayScreen::OnPauseButtonClicked() {
    UIController* ui = UIController::Instance();
    // A click that lands while this screen is on its way out must not open the pause screen over
    // whatever follows.
    if (!ui || IsHiding()) return;
    auto p = std::make_shared<PauseScreen::Parameters>();
    // The controller is looked up when the exit runs, not captured now, so a level that has ended
    // meanwhile is not touched.
    p->Exit = [] {
        if (Flow::LevelController* controller = Flow::LevelController::Current()) controller->ExitLevel();
    };
    ui->ShowScreen<PauseScreen>(p);
}

void GameplayScreen::Validate(Engine::UI::ValidationReport& report) const {
    ScreenBase::Validate(report);
    if (!pauseButton) report.Problem("pauseButton", "not set");
    if (!joystick) report.Problem("joystick", "not set");
    if (!levelProgress) report.Problem("levelProgress", "not set");
    // Reports the position of each unset star, since an entry has no name of its own to find it
    // by.
    for (size_t i = 0; i < perkStars.size(); ++i)
        if (!perkStars[i]) report.Problem("perkStars", "entry " + std::to_string(i) + " not set");
    // Anything over the field that takes the pointer would keep the press from the cannon.
    if (const JoystickController* stick = joystick.Get()) {
        std::vector<Engine::UI::Graphic*> graphics;
        stick->GetGameObject().GetComponentsInChildren(graphics, true);
        for (const Engine::UI::Graphic* g : graphics)
            if (g->RaycastTarget())
                report.Problem("joystick", Engine::UI::ObjectPath(g->GetGameObject()) +
                                               " is a raycast target over the field");
    }
    // The hint lies over the field until the first press, so its graphics are held to the same
    // rule as those under the touch area.
    if (const Engine::GameObject* hint = tutorialOverlay.Get()) {
        std::vector<Engine::UI::Graphic*> graphics;
        hint->GetComponentsInChildren(graphics, true);
        for (const Engine::UI::Graphic* g : graphics)
            if (g->RaycastTarget())
                report.Problem("tutorialOverlay", Engine::UI::ObjectPath(g->GetGameObject()) +
                                                      " is a raycast target over the field");
    }
}

} // namespace Orvane::UI
