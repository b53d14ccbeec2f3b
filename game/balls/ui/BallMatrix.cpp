/*
 * Shows the ball board and turns drags, drops and merge-all into calls on BallsManager. A cell
 * keeps only its coordinates: FillElement reads the level from the board, so a change shows only
 * after a BallChanged event or a refill. Dragging and merge-all both move a visual out with
 * LiftVisual and home with ReturnVisual, and the `lifted` flag keeps the two calls paired. A
 * merge-all pass goes from RunPass through AutoMerge and OnPairLanded to FinishPass, which starts
 * the next one until no pair is left. StopAutoMerge breaks that chain by clearing autoMerging,
 * which the later steps test.
 */
#include "game/balls/ui/BallMatrix.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/balls/BallsManager.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/gameplay/GeneralParameters.h"

#include <algorithm>
#include <string>
#include <utility>

ENGINE_REGISTER_COMPONENT(Orvane::UI::BallElement);
ENGINE_REGISTER_COMPONENT(Orvane::UI::BallsTrash);
ENGINE_REGISTER_COMPONENT(Orvane::UI::BallMatrix);

namespace Orvane::UI {

namespace {

// An invalid id is skipped here, so callers need not test whether a sound is set.
void Play(const Audio::SoundID& sound) {
    if (sound.IsValid()) sound.Play();
}

const GeneralParameters& General() {
    return Global::GeneralParameters();
}

/// The cell the pointer is dragging, or nullptr (a drag of something else).
BallElement* DraggedCell(const Engine::UI::PointerEventData& e) {
    Engine::GameObject* dragged = e.pointerDrag.Get();
    return dragged ? dragged->GetComponent<BallElement>() : nullptr;
}

/// The nearest object above the grid that lays out no children: a lifted visual drawn there stays
/// where it is put (under the board's own layout group it would be pulled back into the column).
Engine::Transform* LayerAbove(Engine::Transform& grid) {
    Engine::Transform* layer = grid.Parent();
    // The walk ends at the first ancestor without a layout group, or at the root even if that has
    // one. A grid without a parent is its own layer.
    while (layer && layer->GetGameObject().GetComponent<Engine::UI::LayoutGroup>() && layer->Parent())
        layer = layer->Parent();
    return layer ? layer : &grid;
}

} // namespace

// ---------------------------------------------------------------------------

void BallElement::Awake() {
    canvas = GetGameObject().GetComponentInParent<Engine::UI::Canvas>();
}

// Can be called again to point the cell at other coordinates. The subscription is made on the
// first call only; a second one would refill the cell twice per event.
void BallElement::Initialize(int cellX, int cellY) {
    x = cellX;
    y = cellY;
    FillElement();
    if (!initialized) {
        initialized = true;
        EventBus::BallChanged.Subscribe(this, &BallElement::OnBallChanged);
    }
}

void BallElement::FillElement() {
    const Balls::BallsManager& balls = Global::BallsManager();
    const int32_t level = balls.GetLevel(x, y);
    if (Engine::UI::Image* image = ballImage.Get()) {
        image->GetGameObject().SetActive(level > 0);
        if (level > 0) {
            // A level without info or without an icon path sets a null sprite, so the picture of
            // the level shown before does not stay.
            const Balls::BallInfo* info = balls.GetBallInfo(level);
            Engine::Asset<Engine::UI::Sprite> icon =
                info && !info->Icon.empty() ? Engine::Resources::Load<Engine::UI::Sprite>(info->Icon)
                                            : nullptr;
            image->SetSprite(std::move(icon));
        }
    }
    if (Engine::UI::Label* text = levelText.Get()) {
        text->GetGameObject().SetActive(level > 0);
        if (level > 0) text->SetText(std::to_string(level));
    }
}

void BallElement::OnBallChanged(int changedX, int changedY) {
    // Every initialized cell hears every change, so each filters by its own coordinates.
    if (changedX == x && changedY == y) FillElement();
}

Engine::Transform* BallElement::LiftLayer() const {
    Engine::Transform* grid = GetTransform().Parent();
    return grid ? LayerAbove(*grid) : nullptr;
}

glm::vec3 BallElement::VisualWorldCentre() const {
    const Engine::UI::RectTransform* visual = rectTransform.Get();
    if (!visual) return GetTransform().Position();
    // Two opposite corners average to the centre wherever the pivot sits; the transform's position
    // alone would give the pivot.
    const auto corners = visual->GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

// A second lift is ignored, since it would overwrite the rest place with a position away from the
// cell. The anchored position is relative to the parent, so it is saved before the move to the
// layer; liftedFrom is a world position and is taken after it.
void BallElement::LiftVisual(Engine::Transform* layer) {
    Engine::UI::RectTransform* visual = rectTransform.Get();
    if (!visual || lifted) return;
    lifted = true;
    originalPosition = visual->AnchoredPosition();
    Engine::Transform& t = visual->GetTransform();
    if (layer && layer != &GetTransform()) {
        t.SetParent(layer, true);
        t.SetAsLastSibling();
    }
    liftedFrom = t.Position();
}

// Also runs on cells at rest, from OnDisable and StopAutoMerge: it then only ends the drag state
// and turns raycasts back on.
void BallElement::ReturnVisual() {
    Engine::UI::RectTransform* visual = rectTransform.Get();
    dragging = false;
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) group->SetBlocksRaycasts(true);
    if (!visual || !lifted) return;
    lifted = false;
    Engine::Transform& t = visual->GetTransform();
    // The parent comes first because the anchored position saved by LiftVisual only has meaning
    // inside the cell. Local x and y are reset and z is kept before it is applied.
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition(glm::vec3(0.0f, 0.0f, t.LocalPosition().z));
    visual->SetAnchoredPosition(originalPosition);
}

void BallElement::OnBeginDrag(Engine::UI::PointerEventData&) {
    // A visual already flying in merge-all is not picked up: `dragging` stays false, so OnDrag
    // leaves the movement to the tween.
    if (!rectTransform || lifted) return;
    LiftVisual(LiftLayer());
    dragging = true;
    if (Engine::UI::CanvasGroup* group = canvasGroup.Get()) group->SetBlocksRaycasts(false);
    if (Global::BallsManager().GetLevel(x, y) > 0) Play(General().PickUpBallSound());
}

void BallElement::OnDrag(Engine::UI::PointerEventData& e) {
    Engine::UI::RectTransform* visual = rectTransform.Get();
    if (!dragging || !visual) return;
    // World units of a screen canvas are screen pixels: the visual keeps its offset from the finger
    // from the moment of the press, including the stretch before the drag threshold was passed.
    const glm::vec2 moved = e.position - e.pressPosition;
    // Measured from the press each time, not added up step by step, so no error builds up. A press
    // at (100, 200) with the pointer now at (130, 190) puts the visual at liftedFrom + (30, -10).
    visual->GetTransform().SetPosition(liftedFrom + glm::vec3(moved, 0.0f));
}

void BallElement::OnEndDrag(Engine::UI::PointerEventData&) {
    ReturnVisual();
}

void BallElement::OnDrop(Engine::UI::PointerEventData& e) {
    BallElement* source = DraggedCell(e);
    if (!source) return;
    bool merged = false;
    // The coordinates are copied first, so both events name the cells of this drop without reading
    // `source` again after the board has changed.
    const int targetX = x, targetY = y, sourceX = source->x, sourceY = source->y;
    if (Global::BallsManager().MergeItems(targetX, targetY, sourceX, sourceY, merged)) {
        EventBus::BallChanged.Raise(targetX, targetY);
        EventBus::BallChanged.Raise(sourceX, sourceY);
        if (merged) Play(General().MergeBallsSound());
    }
    Play(General().DropBallSound());
}

void BallElement::OnDisable() {
    // The page left or the lobby going away mid-drag or mid-flight: the visual comes home first, so it
    // is never left behind under another object (and goes with this cell when it is destroyed).
    ReturnVisual();
}

void BallElement::OnDestroy() {
    // Ends the subscription made by Initialize; a cell that was never initialized has none.
    if (initialized) EventBus::BallChanged.UnsubscribeAll(this);
}

void BallElement::Validate(Engine::UI::ValidationReport& report) const {
    if (!rectTransform) report.Problem("rectTransform", "not set; the ball cannot be dragged");
    if (!canvasGroup) report.Problem("canvasGroup", "not set; a dragged ball would hide the cell under it");
    if (!ballImage) report.Problem("ballImage", "not set");
    if (!levelText) report.Problem("levelText", "not set");
    // A group on the cell would no longer cover the visual once LiftVisual has moved it out, so
    // turning off raycasts would miss it.
    if (rectTransform && canvasGroup && &canvasGroup->GetGameObject() != &rectTransform->GetGameObject())
        report.Problem("canvasGroup", "must be on the visual (rectTransform), which leaves the cell");
}

// ---------------------------------------------------------------------------

void BallsTrash::OnDrop(Engine::UI::PointerEventData& e) {
    BallElement* cell = DraggedCell(e);
    if (!cell) return;
    Balls::BallsManager& balls = Global::BallsManager();
    // The outcome is read from the number of balls: 5 before and 4 after is a sale, 5 and 5 a
    // refusal.
    const size_t before = balls.GetBallLevels().size();
    balls.Sell(cell->X(), cell->Y());
    // The sell sound says a ball was sold; a refused sale (empty cell, last ball) only puts it back.
    Play(balls.GetBallLevels().size() < before ? General().SellBallSound() : General().DropBallSound());
}

// ---------------------------------------------------------------------------

BallElement* BallMatrix::ElementAt(int cellX, int cellY) const {
    // Refs whose cell has been destroyed give null and are skipped.
    for (const auto& ref : spawnedElements)
        if (BallElement* e = ref.Get(); e && e->X() == cellX && e->Y() == cellY) return e;
    return nullptr;
}

void BallMatrix::OnEnable() {
    FillMatrix();
}

void BallMatrix::OnDisable() {
    StopAutoMerge();
}

void BallMatrix::FillMatrix() {
    // Must come before the old cells go: it brings flying visuals back into their cells, so they
    // are destroyed with them and not left on the layer above.
    StopAutoMerge();
    // Old cells leave the layout at once (inactive) and go at the end of the frame.
    for (Engine::Transform* child : Extensions::GetAllChilds(GetTransform())) {
        // Every child of the grid goes, not only those in spawnedElements, so an object placed
        // there by hand does not outlive a fill.
        child->GetGameObject().SetActive(false);
        Engine::Destroy(&child->GetGameObject());
    }
    const Matrix<int32_t>& board = Global::BallsManager().GetMatrix();
    if (Engine::UI::GridLayoutGroup* grid = gridLayoutGroup.Get()) {
        grid->SetConstraint(Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount);
        // An empty board still asks for one column, never zero.
        grid->SetConstraintCount(std::max(1, board.Width()));
    }
    spawnedElements.clear();
    if (!cellTemplate) return; // reported by Validate
    for (int row = 0; row < board.Height(); ++row)
        for (int column = 0; column < board.Width(); ++column) {
            Engine::GameObject* cell = Engine::Instantiate(cellTemplate, &GetTransform());
            BallElement* element = cell ? cell->GetComponent<BallElement>() : nullptr;
            // All cells come from the same template, so the first failure ends the fill with one
            // error instead of one per cell.
            if (!element) {
                Engine::Log::Error("{}: BallMatrix.cellTemplate has no BallElement; the board shows nothing",
                                   Engine::UI::ObjectPath(GetGameObject()));
                if (cell) Engine::Destroy(cell);
                return;
            }
            // On a board 3 wide the fifth cell made is column 1, row 1. RunPass takes "earlier"
            // and "later" from this order.
            element->Initialize(column, row);
            spawnedElements.emplace_back(element);
        }
}

// A call during a running merge-all is dropped together with its callbacks, and neither of them
// runs. If the board has no pair, onFinish runs before this call returns and onMerge does not run.
void BallMatrix::AnimateAutoMerge(std::function<void()> onFinish, std::function<void()> onMerge) {
    if (autoMerging) return; // one merge-all at a time
    autoMerging = true;
    mergeFinish = std::move(onFinish);
    mergeFirstPass = std::move(onMerge);
    RunPass();
}

void BallMatrix::RunPass() {
    const Balls::BallsManager& balls = Global::BallsManager();
    std::vector<BallElement*> cells;
    std::vector<int32_t> levels;
    for (const auto& ref : spawnedElements)
        if (BallElement* e = ref.Get()) {
            const int32_t level = balls.GetLevel(e->X(), e->Y());
            if (level > 0) {
                cells.push_back(e);
                levels.push_back(level);
            }
        }
    flights.clear();
    pendingPairs = 0;
    std::vector<bool> used(cells.size(), false);
    std::vector<std::pair<BallElement*, BallElement*>> pairs;
    // Levels 2, 1, 2, 2 give one pair: index 3 takes index 2, while 1 and 0 find no partner.
    // Testing before the decrement lets the unsigned index reach 0 and stop without wrapping.
    for (size_t i = cells.size(); i-- > 0;) {
        if (used[i]) continue;
        for (size_t j = i; j-- > 0;)
            if (!used[j] && levels[j] == levels[i]) {
                used[i] = used[j] = true;
                pairs.emplace_back(cells[i], cells[j]);
                break;
            }
    }
    if (pairs.empty()) {
        FinishPass(false);
        return;
    }
    // Counted before any flight starts, so a pair that lands at once cannot end the pass early.
    pendingPairs = static_cast<int>(pairs.size());
    for (auto& [later, earlier] : pairs)
        AutoMerge(*later, *earlier, [this] { OnPairLanded(); });
}

void BallMatrix::AutoMerge(BallElement& ball1, BallElement& ball2, std::function<void()> onLanded) {
    Engine::UI::RectTransform* visual = ball1.RectTransform();
    if (!visual) {
        if (onLanded) onLanded();
        return;
    }
    ball1.LiftVisual(LayerAbove(GetTransform()));
    // Fly the visual's centre onto the partner's: move by the difference of the two centres.
    const glm::vec3 offset = ball2.VisualWorldCentre() - ball1.VisualWorldCentre();
    // With centres at x 100 and x 180 the visual moves 80 to the right from its own position, so
    // the two pivots need not match.
    Engine::Transform& t = visual->GetTransform();
    const Engine::Ref<BallElement> from(&ball1), onto(&ball2);
    Engine::TweenHandle flight =
        Engine::Tweens::Move(&t, t.Position() + offset, AudoMergeDuration)
            .SetEase(Engine::Ease::OutQuad)
            .SetUnscaled()
            .SetTarget(&ball1)
            .OnComplete([from, onto, landed = std::move(onLanded)] {
                if (!from || !onto) return;
                from->ReturnVisual();
                bool merged = false;
                // This callback refills neither cell; FinishPass does it once the whole pass has
                // landed.
                Global::BallsManager().MergeItems(onto->X(), onto->Y(), from->X(), from->Y(), merged);
                if (landed) landed();
            });
    flights.push_back(flight);
}

void BallMatrix::OnPairLanded() {
    // After a stop the landing is ignored and the counter stays untouched. With three pairs the
    // counter goes 2, 1, 0, and only the third landing ends the pass.
    if (!autoMerging || --pendingPairs > 0) return;
    FinishPass(true);
}

void BallMatrix::RefillAll() {
    for (const auto& ref : spawnedElements)
        if (BallElement* e = ref.Get()) e->FillElement();
}

void BallMatrix::FinishPass(bool repeat) {
    RefillAll();
    if (repeat) {
        Play(General().MergeBallsSound());
        // The callback is taken out of the member before it is called, so later passes find it
        // empty.
        if (std::function<void()> first = std::exchange(mergeFirstPass, nullptr)) first();
        if (autoMerging) RunPass(); // the callback may have stopped it
        return;
    }
    // Cleared before onFinish runs, so that callback can start a new merge-all without being
    // turned away.
    autoMerging = false;
    mergeFirstPass = nullptr;
    if (std::function<void()> finish = std::exchange(mergeFinish, nullptr)) finish();
}

void BallMatrix::StopAutoMerge() {
    if (!autoMerging) return;
    // Cleared first, so a landing or a nested stop from here on does nothing.
    autoMerging = false;
    pendingPairs = 0;
    for (Engine::TweenHandle& flight : std::exchange(flights, {}))
        flight.Kill();
    // Only after the flights are killed, or a tween could move a visual that is already home.
    for (const auto& ref : spawnedElements)
        if (BallElement* e = ref.Get()) e->ReturnVisual();
    // Pairs of this pass that had already landed changed the board without a refill, so their
    // cells are brought up to date here.
    RefillAll();
    mergeFirstPass = nullptr;
    if (std::function<void()> finish = std::exchange(mergeFinish, nullptr)) finish();
}

// Only a missing cellTemplate stops a fill; without gridLayoutGroup the cells are still made, but
// the column count is not set.
void BallMatrix::Validate(Engine::UI::ValidationReport& report) const {
    if (!cellTemplate) report.Problem("cellTemplate", "not set; the board shows no cells");
    if (!gridLayoutGroup)
        report.Problem("gridLayoutGroup", "not set; the cells are not laid out by board width");
}

} // namespace Orvane::UI
