#pragma once
// What a tutorial puts on the screen: the darkening layer, the control lifted above it, the arrow
// that points at the control and the hand that shows a merge.
//
// TutorialUIElement(screen, control, invertArrow) highlights one control of a screen:
//   darkening  a new object "TutorialBackground", the last child of the screen's object (so it draws
//              above all of the screen's content), stretched over the screen and
//              TutorialsParameters.backgroundOverhang units past each edge, a full image in
//              backgroundColor that is a raycast target: it swallows every touch that reaches it.
//   lift       the control gets a canvas of its own that overrides the sorting (the screen's canvas
//              order plus liftSortingOrder) and a GraphicRaycaster, so it draws undimmed above the
//              layer and, being drawn later, is hit first by the pointer: it alone takes touches.
//              A control that already has a canvas keeps it; its sorting is put back on Dispose.
//   arrow      a copy of tutorialArrowPrefab under the darkening layer, following the control (above
//              it pointing down, or with invertArrow below it pointing up).
// TutorialUIMergeBalls(screen, board) darkens the screen the same way, lifts the board and puts a copy
// of mergeBallsTutorialPrefab (the hand) under it.
// Dispose() takes everything away again: the layer (with the arrow) is switched off at once, so it
// neither draws nor takes touches for the rest of the frame, and goes at the end of the frame; the lift
// goes with it. Dispose runs at most once; an object that died meanwhile (the screen went away) is
// skipped.
//
// TutorialArrow (component, root of the arrow template): fromUpArrow / fromDownArrow are its two
// children, exactly one shown (Invert shows the second). Each frame it stands at the centre of its
// target, its visible child `gap` units past the target's top (or bottom) edge, bobbing `bobDistance`
// units towards it and back every `bobPeriod` seconds of unscaled time; an optional `frame` is sized to
// the target's rectangle plus `framePadding` on every side and pulses its alpha between frameMinAlpha
// and 1 at the same rhythm (through a CanvasGroup on the frame).
//
// TutorialMergeHand (component, root of the hand template): shows a finger dragging one ball onto an
// equal one, over and over in unscaled time: it appears over the first ball (fadeDuration), presses
// (pressScale over pressDuration), moves onto the second ball (moveDuration, InOutQuad), holds
// (holdDuration), lets go and fades out, and waits pauseDuration. Each round picks the pair again from
// the board as it stands (the first ball, in board order, that has an equal one later), so it follows
// what the player does; with no pair it stays hidden. `fingerOffset` places the fingertip (UI units
// from the hand's centre). An optional `hint` (a text whose pivot is its top centre) stands hintGap units
// below the board. Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Validation.h"
#include "game/balls/ui/BallMatrix.h"

#include <glm/vec2.hpp>

#include <optional>

namespace Orvane::UI {
class ScreenBase;
} // namespace Orvane::UI

namespace Orvane::Tutorials {

class TutorialArrow;

/// The darkening layer and the lift of one object above it; shared by both overlays.
class TutorialOverlayBase {
public:
    TutorialOverlayBase(const TutorialOverlayBase&) = delete;
    TutorialOverlayBase& operator=(const TutorialOverlayBase&) = delete;
    virtual ~TutorialOverlayBase() = default;

    /// The darkening layer (nullptr once disposed or when the screen went away).
    Engine::GameObject* BackgroundObject() const { return backgroundObject.Get(); }
    /// The canvas that lifts the control (nullptr once disposed).
    Engine::UI::Canvas* GetCanvas() const { return canvas.Get(); }
    Engine::UI::GraphicRaycaster* Raycaster() const { return raycaster.Get(); }
    /// Removes the layer and the lift (once).
    virtual void Dispose();

protected:
    TutorialOverlayBase(UI::ScreenBase& screen, Engine::GameObject& lifted);

    Engine::Ref<Engine::GameObject> backgroundObject;
    Engine::Ref<Engine::GameObject> liftedObject;
    Engine::Ref<Engine::UI::Canvas> canvas;
    Engine::Ref<Engine::UI::GraphicRaycaster> raycaster;
    bool ownCanvas = false;
    bool previousOverride = false;
    int previousOrder = 0;
    bool disposed = false;
};

/// The highlight of one control: darkening, lift and arrow.
class TutorialUIElement final : public TutorialOverlayBase {
public:
    TutorialUIElement(UI::ScreenBase& screen, Engine::GameObject& control, bool invertArrow);
    TutorialArrow* Arrow() const { return arrow.Get(); }
    void Dispose() override;

private:
    Engine::Ref<TutorialArrow> arrow;
};

/// The overlay of the merge step: darkening, the board lifted and the hand animation under it.
class TutorialUIMergeBalls final : public TutorialOverlayBase {
public:
    TutorialUIMergeBalls(UI::ScreenBase& screen, Engine::UI::RectTransform& board, UI::BallMatrix* matrix);
    Engine::GameObject* Animation() const { return animation.Get(); }
    void Dispose() override;

private:
    Engine::Ref<Engine::GameObject> animation;
};

class TutorialArrow : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(TutorialArrow)
public:
    static void Describe(Engine::Fields<TutorialArrow>& f) {
        f.Field("fromUpArrow", &TutorialArrow::fromUpArrow)
            .Field("fromDownArrow", &TutorialArrow::fromDownArrow)
            .Field("frame", &TutorialArrow::frame)
            .Field("gap", &TutorialArrow::gap)
            .Field("bobDistance", &TutorialArrow::bobDistance)
            .Field("bobPeriod", &TutorialArrow::bobPeriod)
            .Field("framePadding", &TutorialArrow::framePadding)
            .Field("frameMinAlpha", &TutorialArrow::frameMinAlpha);
    }

    /// Shows the from-below variant (pointing up) instead of the from-above one.
    void Invert();
    bool IsInverted() const { return inverted; }
    Engine::GameObject* FromUpArrow() const { return fromUpArrow.Get(); }
    Engine::GameObject* FromDownArrow() const { return fromDownArrow.Get(); }
    /// Follows `target` from now on (and stands at it at once).
    void SetTarget(Engine::UI::RectTransform* target);
    /// Places the arrow at its target for the current moment.
    void Follow();

    void Awake() override;
    void LateUpdate() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<Engine::GameObject> fromUpArrow;
    Engine::Ref<Engine::GameObject> fromDownArrow;
    Engine::Ref<Engine::UI::RectTransform> frame;
    float gap = 24.0f;
    float bobDistance = 28.0f;
    float bobPeriod = 0.9f;
    float framePadding = 14.0f;
    float frameMinAlpha = 0.45f;

    Engine::Ref<Engine::UI::RectTransform> target;
    bool inverted = false;
    double startTime = 0.0;
};

class TutorialMergeHand : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(TutorialMergeHand)
public:
    static void Describe(Engine::Fields<TutorialMergeHand>& f) {
        f.Field("hand", &TutorialMergeHand::hand)
            .Field("handGroup", &TutorialMergeHand::handGroup)
            .Field("fingerOffset", &TutorialMergeHand::fingerOffset)
            .Field("fadeDuration", &TutorialMergeHand::fadeDuration)
            .Field("pressDuration", &TutorialMergeHand::pressDuration)
            .Field("pressScale", &TutorialMergeHand::pressScale)
            .Field("moveDuration", &TutorialMergeHand::moveDuration)
            .Field("holdDuration", &TutorialMergeHand::holdDuration)
            .Field("pauseDuration", &TutorialMergeHand::pauseDuration)
            .Field("hint", &TutorialMergeHand::hint)
            .Field("hintGap", &TutorialMergeHand::hintGap);
    }

    /// The board whose balls the hand shows (none: the hand stays hidden).
    void SetBoard(UI::BallMatrix* matrix) { board = matrix; }
    /// Seconds of one round of the animation.
    float RoundDuration() const;
    /// Whether the hand shows this frame.
    bool IsHandShown() const;

    void Awake() override;
    void LateUpdate() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    /// The two cells of the next round (screen pixels), or none.
    std::optional<std::pair<glm::vec3, glm::vec3>> FindPair() const;
    /// Puts the hint just below the board (its top edge hintGap units under the board's frame).
    void PlaceHint();

    Engine::Ref<Engine::UI::RectTransform> hand;
    Engine::Ref<Engine::UI::CanvasGroup> handGroup;
    glm::vec2 fingerOffset{30.0f, -50.0f};
    float fadeDuration = 0.2f;
    float pressDuration = 0.15f;
    float pressScale = 0.85f;
    float moveDuration = 0.8f;
    float holdDuration = 0.25f;
    float pauseDuration = 0.4f;
    Engine::Ref<Engine::UI::RectTransform> hint;
    float hintGap = 28.0f;

    Engine::Ref<UI::BallMatrix> board;
    std::optional<std::pair<glm::vec3, glm::vec3>> path;
    double roundStart = -1.0;
};

} // namespace Orvane::Tutorials
