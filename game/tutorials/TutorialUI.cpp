/*
 * Builds and removes what a tutorial step lays over a screen, and animates the arrow and the hand.
 * The shared base constructor adds the layer and lifts the control first. The derived constructors
 * then add their prefab copy, so a missing prefab costs only the arrow or the hand. Dispose goes
 * the other way: the derived part is let go first, then the layer and the lift. Once spawned, both
 * components drive themselves from LateUpdate on unscaled time, reading their target or board anew
 * through weak references that may have gone empty.
 */
#include "game/tutorials/TutorialUI.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/balls/BallsManager.h"
#include "game/balls/ui/BallMatrix.h"
#include "game/core/Global.h"
#include "game/tutorials/TutorialsParameters.h"
#include "game/ui/ScreenBase.h"

#include <glm/common.hpp>

#include <cmath>
#include <numbers>

ENGINE_REGISTER_COMPONENT(Orvane::Tutorials::TutorialArrow);
ENGINE_REGISTER_COMPONENT(Orvane::Tutorials::TutorialMergeHand);

namespace Orvane::Tutorials {

namespace {

/// Switches an object off now (no drawing, no touches for the rest of the frame) and lets it go at the
/// end of the frame.
void TakeAway(Engine::Ref<Engine::GameObject>& object) {
    if (Engine::GameObject* o = object.Get()) {
        o->SetActive(false);
        Engine::Destroy(o);
    }
    object.Reset();
}

// Unlike TakeAway, this removes just the component: the object carrying it is the screen's own
// control and must outlive the overlay.
template <class T> void TakeAwayComponent(Engine::Ref<T>& component) {
    if (T* c = component.Get()) {
        c->SetEnabled(false);
        Engine::Destroy(c);
    }
    component.Reset();
}

/// 0 at the start of a period, 1 in its middle, back to 0 at its end (a smooth bob).
float Bob(double seconds, float period) {
    // Without this a zero period would divide by zero and the NaN would spread into positions and
    // alpha.
    if (period <= 0.0f) return 0.0f;
    // With a period of 0.9, 1.125 seconds leaves 0.225, a phase of 0.25, and the result is 0.5.
    const double phase = std::fmod(seconds, static_cast<double>(period)) / static_cast<double>(period);
    return static_cast<float>(0.5 - 0.5 * std::cos(phase * 2.0 * std::numbers::pi));
}

} // namespace

// ---------------------------------------------------------------------------

TutorialOverlayBase::TutorialOverlayBase(UI::ScreenBase& screen, Engine::GameObject& lifted) {
    const TutorialsParameters& parameters = Global::TutorialsParameters();

    // The darkening layer: the screen's last child, a little larger than the screen.
    Engine::GameObject* background = Engine::UI::CreateUIObject("TutorialBackground", &screen.GetTransform());
    background->GetTransform().SetAsLastSibling();
    Engine::UI::RectTransform& rect = Engine::UI::RectTransform::Of(*background);
    const float overhang = parameters.BackgroundOverhang();
    rect.SetPivot({0.5f, 0.5f});
    rect.Stretch({-overhang, -overhang}, {overhang, overhang});
    background->GetTransform().SetLocalScale(glm::vec3(1.0f));
    auto* image = background->AddComponent<Engine::UI::Image>();
    image->SetColor(parameters.BackgroundColor());
    image->SetRaycastTarget(true);
    backgroundObject = background;

    // The lift: drawn above the layer, and for that reason hit before it.
    liftedObject = &lifted;
    // The lift is counted from the root canvas, so it stays relative to wherever this screen is
    // sorted; with no canvas it counts from 0.
    Engine::UI::Canvas* screenCanvas = Engine::UI::RectTransform::Of(screen.GetGameObject()).GetCanvas();
    const int baseOrder = screenCanvas ? screenCanvas->RootCanvas()->SortingOrder() : 0;
    Engine::UI::Canvas* existing = lifted.GetComponent<Engine::UI::Canvas>();
    // Decides how Dispose undoes the lift: a canvas added here is destroyed, one that was already
    // there gets its old sorting back. The old values must therefore be read before the override
    // is written.
    ownCanvas = existing == nullptr;
    Engine::UI::Canvas* c = existing ? existing : lifted.AddComponent<Engine::UI::Canvas>();
    previousOverride = c->OverrideSorting();
    previousOrder = c->SortingOrder();
    c->SetOverrideSorting(true);
    c->SetSortingOrder(baseOrder + parameters.LiftSortingOrder());
    canvas = c;
    // The reference is filled only when the raycaster is added here. One the control already had
    // leaves it empty, so Dispose does not remove it.
    if (!lifted.GetComponent<Engine::UI::GraphicRaycaster>())
        raycaster = lifted.AddComponent<Engine::UI::GraphicRaycaster>();
}

// The destructor is defaulted, so clearing the screen relies on this call. The flag makes a repeat
// harmless, which matters because a second pass could overwrite sorting that a later overlay has
// set.
void TutorialOverlayBase::Dispose() {
    if (disposed) return;
    disposed = true;
    TakeAway(backgroundObject);
    if (ownCanvas) {
        TakeAwayComponent(canvas);
    } else if (Engine::UI::Canvas* c = canvas.Get()) {
        c->SetOverrideSorting(previousOverride);
        c->SetSortingOrder(previousOrder);
        canvas.Reset();
    }
    TakeAwayComponent(raycaster);
    liftedObject.Reset();
}

// ---------------------------------------------------------------------------

TutorialUIElement::TutorialUIElement(UI::ScreenBase& screen, Engine::GameObject& control, bool invertArrow)
    : TutorialOverlayBase(screen, control) {
    const Engine::Asset<Engine::Template>& prefab = Global::TutorialsParameters().TutorialArrowPrefab();
    if (!prefab) {
        Engine::Log::Warn("{}: no tutorialArrowPrefab; the highlight shows without an arrow",
                          TutorialsParameters::ResourcePath());
        return;
    }
    Engine::GameObject* object = Engine::Instantiate(prefab, &backgroundObject->GetTransform());
    TutorialArrow* a = object ? object->GetComponent<TutorialArrow>() : nullptr;
    if (!a) {
        Engine::Log::Warn("{}: tutorialArrowPrefab has no TutorialArrow at its root",
                          TutorialsParameters::ResourcePath());
        return;
    }
    // Invert comes before SetTarget so that the first placement already uses the right side; its
    // own Follow returns at once, as there is no target yet.
    if (invertArrow) a->Invert();
    a->SetTarget(Engine::UI::RectTransform::Find(control));
    arrow = a;
}

void TutorialUIElement::Dispose() {
    // The arrow is under the layer and goes with it.
    arrow.Reset();
    TutorialOverlayBase::Dispose();
}

TutorialUIMergeBalls::TutorialUIMergeBalls(UI::ScreenBase& screen, Engine::UI::RectTransform& board,
                                           UI::BallMatrix* matrix)
    : TutorialOverlayBase(screen, board.GetGameObject()) {
    const Engine::Asset<Engine::Template>& prefab = Global::TutorialsParameters().MergeBallsTutorialPrefab();
    if (!prefab) {
        Engine::Log::Warn("{}: no mergeBallsTutorialPrefab; the merge step shows without the hand",
                          TutorialsParameters::ResourcePath());
        return;
    }
    // The hand hangs under the lifted board, not under the layer, so it is drawn with the board
    // above the darkening; as last sibling it also covers the balls.
    Engine::GameObject* object = Engine::Instantiate(prefab, &board.GetTransform());
    if (!object) return;
    object->GetTransform().SetAsLastSibling();
    if (auto* hand = object->GetComponent<TutorialMergeHand>()) hand->SetBoard(matrix);
    animation = object;
}

void TutorialUIMergeBalls::Dispose() {
    // The board stays on the screen after the overlay, so the hand has to be removed on its own;
    // removing the layer would not take it along.
    TakeAway(animation);
    TutorialOverlayBase::Dispose();
}

// ---------------------------------------------------------------------------

void TutorialArrow::Awake() {
    startTime = Engine::Time::UnscaledTimeSinceStart();
    if (Engine::GameObject* up = fromUpArrow.Get()) up->SetActive(!inverted);
    if (Engine::GameObject* down = fromDownArrow.Get()) down->SetActive(inverted);
}

// Sets the flag and also switches the children, so the result is the same whether Awake runs
// before or after this call.
void TutorialArrow::Invert() {
    inverted = true;
    if (Engine::GameObject* up = fromUpArrow.Get()) up->SetActive(false);
    if (Engine::GameObject* down = fromDownArrow.Get()) down->SetActive(true);
    Follow();
}

// Restarting the clock begins the bob at its farthest point from the new target.
void TutorialArrow::SetTarget(Engine::UI::RectTransform* value) {
    target = value;
    startTime = Engine::Time::UnscaledTimeSinceStart();
    Follow();
}

void TutorialArrow::LateUpdate() {
    Follow();
}

void TutorialArrow::Follow() {
    const Engine::UI::RectTransform* t = target.Get();
    // With the target gone the arrow stays where it last stood.
    if (!t) return;
    const Engine::UI::Rect area = t->ScreenRect();
    GetTransform().SetPosition(glm::vec3(area.Center(), GetTransform().Position().z));
    // The target's size in this arrow's own units (both sit on screen canvases, perhaps scaled apart).
    const glm::vec3 scale = GetTransform().LossyScale();
    // A target 300 pixels wide under a scale of 1.5 measures 200 units. A zero scale is read as 1
    // to avoid dividing by zero.
    const glm::vec2 size(area.Width / (scale.x != 0.0f ? scale.x : 1.0f),
                         area.Height / (scale.y != 0.0f ? scale.y : 1.0f));
    const float bob = bobDistance * Bob(Engine::Time::UnscaledTimeSinceStart() - startTime, bobPeriod);
    // `gap` is the closest approach. With the default values and a target 100 units high, the
    // child starts at 50 + 24 + 28 = 102 from the centre and comes in to 74 halfway through the
    // period.
    const float away = size.y * 0.5f + gap + bobDistance - bob;
    if (Engine::GameObject* up = fromUpArrow.Get(); up && !inverted)
        Engine::UI::RectTransform::Of(*up).SetAnchoredPosition({0.0f, away});
    if (Engine::GameObject* down = fromDownArrow.Get(); down && inverted)
        Engine::UI::RectTransform::Of(*down).SetAnchoredPosition({0.0f, -away});
    if (Engine::UI::RectTransform* f = frame.Get()) {
        f->SetAnchoredPosition({0.0f, 0.0f});
        // Padding counts on both sides: 200 by 100 with a padding of 14 gives 228 by 128.
        f->SetSizeDelta(size + glm::vec2(framePadding * 2.0f));
        if (auto* group = f->GetGameObject().GetComponent<Engine::UI::CanvasGroup>())
            group->SetAlpha(frameMinAlpha +
                            (1.0f - frameMinAlpha) *
                                Bob(Engine::Time::UnscaledTimeSinceStart() - startTime, bobPeriod));
    }
}

// A zero bobPeriod passes, since Bob then returns 0 and the arrow simply stands still. The frame
// is optional and is not reported.
void TutorialArrow::Validate(Engine::UI::ValidationReport& report) const {
    if (!fromUpArrow) report.Problem("fromUpArrow", "not set; the arrow cannot point from above");
    if (!fromDownArrow) report.Problem("fromDownArrow", "not set; the arrow cannot point from below");
    if (bobPeriod < 0.0f) report.Problem("bobPeriod", "negative");
}

// ---------------------------------------------------------------------------

void TutorialMergeHand::Awake() {
    // Hidden until LateUpdate has a pair to show.
    if (Engine::UI::CanvasGroup* group = handGroup.Get()) group->SetAlpha(0.0f);
}

float TutorialMergeHand::RoundDuration() const {
    // The fade counts twice, in and out: the defaults add up to 2.0 seconds. The order matches the
    // phases in LateUpdate, and both must change together.
    return fadeDuration + pressDuration + moveDuration + holdDuration + fadeDuration + pauseDuration;
}

bool TutorialMergeHand::IsHandShown() const {
    const Engine::UI::CanvasGroup* group = handGroup.Get();
    return path.has_value() && group && group->Alpha() > 0.0f;
}

// The first ball with a later match wins, not the nearest pair: levels 2, 3, 3, 2 give the first
// and last cells. The returned positions are a snapshot, kept for the whole round.
std::optional<std::pair<glm::vec3, glm::vec3>> TutorialMergeHand::FindPair() const {
    const UI::BallMatrix* matrix = board.Get();
    if (!matrix) return std::nullopt;
    const Balls::BallsManager& balls = Global::BallsManager();
    const auto& cells = matrix->SpawnedElements();
    for (size_t i = 0; i < cells.size(); ++i) {
        const UI::BallElement* a = cells[i].Get();
        // A dead element counts as level 0, so the next line skips it before `a` is dereferenced.
        const int32_t level = a ? balls.GetLevel(a->X(), a->Y()) : 0;
        if (level <= 0 || a->IsLifted()) continue;
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const UI::BallElement* b = cells[j].Get();
            if (b && !b->IsLifted() && balls.GetLevel(b->X(), b->Y()) == level)
                return std::make_pair(a->VisualWorldCentre(), b->VisualWorldCentre());
        }
    }
    return std::nullopt;
}

void TutorialMergeHand::PlaceHint() {
    Engine::UI::RectTransform* text = hint.Get();
    const UI::BallMatrix* matrix = board.Get();
    const Engine::Transform* grid = matrix ? &matrix->GetTransform() : nullptr;
    // Measures the grid's parent when it has one, so the hint clears the frame around the board
    // and not just the cells.
    const Engine::Transform* frameOfGrid = grid && grid->Parent() ? grid->Parent() : grid;
    const Engine::UI::RectTransform* below =
        frameOfGrid ? Engine::UI::RectTransform::Find(frameOfGrid->GetGameObject()) : nullptr;
    if (!text || !below) return;
    const Engine::UI::Rect area = below->ScreenRect();
    // ScreenRect is in pixels, so the gap in units is scaled up: 28 at a scale of 1.5 moves the
    // hint 42 pixels down.
    const float scale = GetTransform().LossyScale().y;
    text->GetTransform().SetPosition(
        glm::vec3(area.Center().x, area.Y - hintGap * scale, text->GetTransform().Position().z));
}

void TutorialMergeHand::LateUpdate() {
    // Placed before the early returns, so the hint keeps its position even when no hand or pair
    // can be shown.
    PlaceHint();
    Engine::UI::RectTransform* h = hand.Get();
    Engine::UI::CanvasGroup* group = handGroup.Get();
    if (!h || !group) return;
    const double now = Engine::Time::UnscaledTimeSinceStart();
    const float round = RoundDuration();
    // The negative start value forces a search on the first frame. After that the pair changes
    // only between rounds, except that a round without length searches every frame.
    if (roundStart < 0.0 || round <= 0.0f || now - roundStart >= static_cast<double>(round)) {
        roundStart = now;
        path = FindPair();
    }
    if (!path) {
        group->SetAlpha(0.0f);
        return;
    }
    float t = static_cast<float>(now - roundStart);
    float alpha = 1.0f, press = 0.0f, move = 0.0f;
    // Walks the phases in order, taking each finished length off `t`. With the defaults, 0.5
    // seconds passes the fade (0.3 left) and the press (0.15 left), and lands in the move at 0.15
    // / 0.8 = 0.1875.
    auto phase = [&t](float length, float& fraction) {
        if (t < length) {
            fraction = length > 0.0f ? t / length : 1.0f;
            t = -1.0f;
            return true;
        }
        t -= length;
        return false;
    };
    float f = 0.0f;
    if (phase(fadeDuration, f)) {
        alpha = f;
    } else if (phase(pressDuration, f)) {
        press = f;
    } else if (phase(moveDuration, f)) {
        press = 1.0f;
        move = Engine::Evaluate(Engine::Ease::InOutQuad, f);
    } else if (phase(holdDuration, f)) {
        press = 1.0f;
        move = 1.0f;
    } else if (phase(fadeDuration, f)) {
        move = 1.0f;
        // The hand returns to full size while it fades, so letting go is seen over the second
        // ball.
        press = 1.0f - f;
        alpha = 1.0f - f;
    } else {
        // The pause: the hand is invisible until the next round begins.
        move = 1.0f;
        alpha = 0.0f;
    }
    group->SetAlpha(alpha);
    const glm::vec3 scale = GetTransform().LossyScale();
    // `move` runs from 0 at the first ball to 1 at the second. The offset is in units and is
    // scaled to pixels before it is subtracted.
    const glm::vec3 tip = glm::mix(path->first, path->second, move);
    // The fingertip, not the hand's centre, touches the ball.
    h->GetTransform().SetPosition(tip - glm::vec3(fingerOffset.x * scale.x, fingerOffset.y * scale.y, 0.0f));
    // `press` blends from normal size to pressScale: with 0.85, a half press gives 0.925.
    h->GetTransform().SetLocalScale(glm::vec3(1.0f + (pressScale - 1.0f) * press));
}

// Only the total is checked, so single phases may be zero and are then skipped. Hint and board are
// not reported, as the hand copes without them.
void TutorialMergeHand::Validate(Engine::UI::ValidationReport& report) const {
    if (!hand) report.Problem("hand", "not set; no hand is shown");
    if (!handGroup) report.Problem("handGroup", "not set; the hand cannot fade");
    if (RoundDuration() <= 0.0f) report.Problem("moveDuration", "the round lasts no time");
}

} // namespace Orvane::Tutorials
