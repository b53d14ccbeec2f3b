/*
 * Turns the spending rules' next action into one tap or one drag per call of Next. Begin must run
 * first on each visit, since it clears the memory of the last board and the idle count. Each call
 * asks the rules afresh, so nothing is planned beyond the current step. A signature of coins and
 * cells, compared from one call to the next, shows whether the last gesture took effect.
 */
#include "game/debug/BallsChore.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/balls/BallsManager.h"
#include "game/core/Global.h"
#include "game/debug/BotTaps.h"
#include "game/debug/SpendingRules.h"
#include "game/progress/Currencies.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBallsPage.h"

namespace Orvane::Debug {

namespace {

/// A number that changes with every buy, merge or move: the board's cells and the coins (unsigned, so
/// a long board wraps instead of overflowing).
uint64_t BoardSignature() {
    // Multiplying before each cell is added makes position count. With 10 coins, cells 1 and 2
    // give 10*31+8=318, then 318*31+9=9867; cells 2 and 1 give 9897, so a mere swap shows as a
    // change.
    uint64_t h = static_cast<uint64_t>(CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft));
    for (auto cell : Global::BallsManager().GetMatrix())
        h = h * 31u + static_cast<uint64_t>(cell.Value()) + 7u;
    return h;
}

// Leaves `point` untouched on failure. Unlike TapPoint it casts no ray, so it does not tell
// whether something covers the cell.
bool CentreOf(const UI::BallElement* cell, glm::vec2& point) {
    const Engine::UI::RectTransform* visual = cell ? cell->RectTransform() : nullptr;
    if (!visual || !cell->GetGameObject().ActiveInHierarchy()) return false;
    point = visual->ScreenRect().Center();
    return true;
}

} // namespace

void BallsChore::Begin(UI::LobbyScreen&) {
    lastSignature = NoSignature;
    idleSteps = 0;
}

// The first call of a visit stores the signature and passes. If the board then stays the same, the
// next two calls count 1 and 2 and still pass, and the third reaches 3 and fails. Any change sets
// the count back to 0.
bool BallsChore::Progressed() {
    const uint64_t now = BoardSignature();
    if (now != lastSignature) {
        lastSignature = now;
        idleSteps = 0;
        return true;
    }
    return ++idleSteps < 3;
}

ChoreStep BallsChore::Next(AutoplayBot&, UI::LobbyScreen& lobby, glm::vec2& point) {
    const BallsAction action = SpendingRules::NextBallsAction();
    UI::Lobby::LobbyTab* tab = lobby.BallsTab();
    UI::Lobby::Pages::LobbyBallsPage* page = lobby.GetBallsPage();
    // Tested before the tab is touched, so a visit with nothing to spend never leaves the current
    // page.
    if (action == BallsAction::Nothing || !tab || !page) return ChoreStep::Done;
    if (!tab->IsSelected()) {
        UI::ButtonUI* button = tab->Button();
        return button && TapPoint(*button, point) ? ChoreStep::Tap : ChoreStep::Done;
    }
    UI::BallMatrix* matrix = page->Matrix();
    // Has to come before Progressed, which counts every call: frames spent waiting for the merge
    // to finish would otherwise use up the three idle steps.
    if (!matrix || matrix->IsAutoMerging()) return ChoreStep::Wait;
    if (!Progressed()) {
        Engine::Log::Warn(
            "autoplay: lobby chore \"balls\" made no change in three steps; it stops for this visit");
        return ChoreStep::Done;
    }
    if (action == BallsAction::Buy) {
        UI::ButtonUI* buy = page->BuyButton();
        return buy && TapPoint(*buy, point) ? ChoreStep::Tap : ChoreStep::Done;
    }
    // Merge-all goes first when it can be tapped; otherwise one pair is dragged by hand.
    if (UI::ButtonUI* all = page->MergeAllButton(); all && TapPoint(*all, point)) return ChoreStep::Tap;
    const std::optional<BallMerge> merge = SpendingRules::PairToMerge();
    if (!merge) return ChoreStep::Done;
    // Fills both ends of the gesture: `point` is the press, and dragEnd is the release, fetched
    // through DragEnd(). Both cells must be visible, or no drag is asked for.
    if (!CentreOf(matrix->ElementAt(merge->from.x, merge->from.y), point) ||
        !CentreOf(matrix->ElementAt(merge->onto.x, merge->onto.y), dragEnd))
        return ChoreStep::Done;
    return ChoreStep::Drag;
}

} // namespace Orvane::Debug
