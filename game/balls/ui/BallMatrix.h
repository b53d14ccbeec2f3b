#pragma once
// The ball board as the player handles it: a grid of cells, one per board cell, whose balls are
// dragged onto each other (merge, move, swap), into the trash (sell), and merged all at once.
//
// BallMatrix (on the grid object, beside its GridLayoutGroup) rebuilds its cells every time it is
// enabled (the balls tab is selected): the old cells go, the grid gets as many columns as the board
// is wide, and one cell from `cellTemplate` is made per board cell in row-major order, so cell (x, y)
// shows in column x of row y. A board that grew while the page was hidden shows its new size then.
//
// BallElement is one cell. Its visual (`rectTransform`, a child of the cell holding the icon and the
// level) is what moves. Dragging it lifts the visual above every cell (under the nearest ancestor of
// the grid without a layout group, so no layout pulls it back) and turns its raycasts off, so the drop
// reaches what lies under the finger; the visual follows the finger exactly from the point it was grabbed, in
// screen pixels, whatever the canvas scale. A drop on a cell drops the dragged cell onto it
// (BallsManager::MergeItems with the target as cell 1): when something moved, BallChanged for the target and
// then the source, the merge sound for a merge, and the drop sound in every case (also for a drop on itself).
// A drop of anything that is not a cell is ignored. When the drag ends, on a target or anywhere else, the
// visual snaps back into its own cell, which by then shows that cell's new content. Empty cells can be
// dragged too (their visual shows nothing), which moves the ball they are dropped on into them. A cell
// disabled or destroyed while its visual is lifted (the page left, the lobby gone) takes the visual back
// first.
//
// BallsTrash sells the dropped cell's ball (BallsManager::Sell) with the sell sound. A sale the board
// refuses (an empty cell, the last ball) plays the drop sound instead: the ball just goes back.
//
// Merge-all (AnimateAutoMerge) works in passes. A pass takes the cells holding a ball in row-major
// order and, from the last one down, pairs each unpaired ball with the nearest earlier unpaired ball of
// its level (all pairs from the levels at the start of the pass). Each pair's later ball flies onto
// the earlier one (AudoMergeDuration, OutQuad, unscaled time) and merges into the earlier cell when it
// lands. When every pair of a pass has landed the cells refill, the merge sound plays once, onMerge
// runs (after the first pass only) and the next pass starts; a pass without pairs refills the cells
// and runs onFinish. The flights are tweens of the cells' visuals, killed with them; a grid disabled
// in the middle (the page left, the lobby destroyed) stops at once: flights killed, visuals back in
// their cells, no half merge, cells refilled, onFinish run (its callbacks check what they touch).
// Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Validation.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace Orvane::UI {

class BallElement : public Engine::Component,
                    public Engine::UI::IBeginDragHandler,
                    public Engine::UI::IDragHandler,
                    public Engine::UI::IEndDragHandler,
                    public Engine::UI::IDropHandler,
                    public Engine::UI::IValidatable {
    ENGINE_COMPONENT(BallElement)
public:
    static void Describe(Engine::Fields<BallElement>& f) {
        f.Field("rectTransform", &BallElement::rectTransform)
            .Field("canvasGroup", &BallElement::canvasGroup)
            .Field("ballImage", &BallElement::ballImage)
            .Field("levelText", &BallElement::levelText);
    }

    int X() const { return x; }
    int Y() const { return y; }
    /// The ball's visual: what moves while dragged or flying in merge-all.
    Engine::UI::RectTransform* RectTransform() const { return rectTransform.Get(); }
    Engine::UI::Image* BallImage() const { return ballImage.Get(); }
    Engine::UI::Label* LevelText() const { return levelText.Get(); }
    /// True while the visual is out of its cell (dragged or flying).
    bool IsLifted() const { return lifted; }
    bool IsDragging() const { return dragging; }

    /// Shows board cell (x, y) and follows its changes.
    void Initialize(int x, int y);
    /// Shows the cell's ball (icon and level), or nothing for an empty cell.
    void FillElement();
    /// Refills when (x, y) is this cell.
    void OnBallChanged(int x, int y);

    /// Moves the visual under `layer` keeping where it is on screen, above everything there.
    void LiftVisual(Engine::Transform* layer);
    /// Puts the visual back into the cell at its rest place.
    void ReturnVisual();
    /// Where the visual is drawn (its rectangle's centre, screen pixels).
    glm::vec3 VisualWorldCentre() const;

    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Engine::UI::PointerEventData& e) override;
    void OnDrop(Engine::UI::PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    /// The object the visual is lifted under: above the grid, out of every layout (drawn above every cell).
    Engine::Transform* LiftLayer() const;

    Engine::Ref<Engine::UI::RectTransform> rectTransform;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::UI::Image> ballImage;
    Engine::Ref<Engine::UI::Label> levelText;
    Engine::Ref<Engine::UI::Canvas> canvas;
    int x = 0;
    int y = 0;
    bool initialized = false;
    glm::vec2 originalPosition{0.0f};
    glm::vec3 liftedFrom{0.0f};
    bool lifted = false;
    bool dragging = false;
};

/// Drop target that sells the dropped cell's ball.
class BallsTrash : public Engine::Component, public Engine::UI::IDropHandler {
    ENGINE_COMPONENT(BallsTrash)
public:
    void OnDrop(Engine::UI::PointerEventData& e) override;
};

class BallMatrix : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(BallMatrix)
public:
    /// Seconds a ball flies onto its partner in merge-all.
    static constexpr float AudoMergeDuration = 0.25f;

    static void Describe(Engine::Fields<BallMatrix>& f) {
        f.Field("cellTemplate", &BallMatrix::cellTemplate)
            .Field("gridLayoutGroup", &BallMatrix::gridLayoutGroup);
    }

    /// The cells of the last fill, row-major.
    const std::vector<Engine::Ref<BallElement>>& SpawnedElements() const { return spawnedElements; }
    /// The cell showing board cell (x, y), or nullptr.
    BallElement* ElementAt(int x, int y) const;
    /// True from the start of a merge-all until its onFinish.
    bool IsAutoMerging() const { return autoMerging; }

    /// Rebuilds the cells from the board.
    void FillMatrix();
    /// Merges every pair in animated passes; onMerge after the first pass, onFinish at the end.
    void AnimateAutoMerge(std::function<void()> onFinish, std::function<void()> onMerge);
    /// Flies ball1's visual onto ball2's and merges ball1's cell into ball2's when it lands, then
    /// runs `onLanded`. Nothing lands if either cell dies on the way.
    void AutoMerge(BallElement& ball1, BallElement& ball2, std::function<void()> onLanded);
    /// Ends a running merge-all now (see the contract); nothing when none runs.
    void StopAutoMerge();

    void OnEnable() override;
    void OnDisable() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void RunPass();
    void OnPairLanded();
    void FinishPass(bool repeat);
    void RefillAll();

    Engine::Asset<Engine::Template> cellTemplate;
    Engine::Ref<Engine::UI::GridLayoutGroup> gridLayoutGroup;
    std::vector<Engine::Ref<BallElement>> spawnedElements;

    bool autoMerging = false;
    int pendingPairs = 0;
    std::function<void()> mergeFinish;
    std::function<void()> mergeFirstPass;
    std::vector<Engine::TweenHandle> flights;
};

} // namespace Orvane::UI
