#pragma once
// The three tutorials: one for each lobby system a new player meets.
//
//   Balls    (board open)        the balls tab; a frame; the buy button until it can no longer be
//                                pressed (the board full or the coins short); a merge on the board
//   Talents  (talent tree open)  the talents tab; a frame; the first talent node; the purchase popup
//                                fully shown; its purchase button, the arrow coming from below
//   Content  (picture packs open) the content tab
// Each tutorial's start conditions hear LobbyScreenActivated and report when its system is open
// (MetaSystemsController::IsMetaSystemAvailable), so a system opened during a level is taught at the
// next lobby.
//
// MergeBallsTutorialStep: darkens the lobby, lifts the board (TutorialUIMergeBalls, the hand showing a
// merge) and finishes on BallsMerged. A merge that cannot happen is not waited for: when the board
// holds no two balls of one level the step finishes at once (no ball can be bought under the layer
// either, so none could ever make a pair).
//
// The balls page's board is its `ballsContainer`, a frame without a layout group around the board, so
// a ball dragged during the merge is lifted inside the lifted frame and stays above the darkening.
// Main thread only.
#include "game/meta/MetaSystemsParameters.h"
#include "game/tutorials/TutorialsManager.h"

#include <memory>
#include <vector>

namespace Orvane::Tutorials {

/// Start conditions that follow one lobby system's availability, checked at every lobby activation.
class MetaSystemTutorialStartConditions : public TutorialStartConditionsBase {
public:
    MetaSystemTutorialStartConditions(ETutorialType type, MetaSystems::EMetaSystemType system);
    ~MetaSystemTutorialStartConditions() override;
    void Dispose() override;
    bool AreConditionsMet() const override;
    MetaSystems::EMetaSystemType MetaSystem() const { return system; }

private:
    void OnLobbyScreenActivated() { CheckConditions(); }

    MetaSystems::EMetaSystemType system;
    bool listening = false;
};

class BallsTutorialStartConditions final : public MetaSystemTutorialStartConditions {
public:
    BallsTutorialStartConditions();
};
class TalentsTutorialStartConditions final : public MetaSystemTutorialStartConditions {
public:
    TalentsTutorialStartConditions();
};
class ContentTutorialStartConditions final : public MetaSystemTutorialStartConditions {
public:
    ContentTutorialStartConditions();
};

class MergeBallsTutorialStep final : public TutorialStepBase {
public:
    ~MergeBallsTutorialStep() override;
    void Execute(std::function<void()> finish) override;
    void Dispose() override;
    TutorialUIMergeBalls* Overlay() const { return tutorialUI.get(); }

private:
    void OnBallsMerged();

    std::unique_ptr<TutorialUIMergeBalls> tutorialUI;
    bool listening = false;
};

class BallsTutorialImplementation final : public TutorialFlowBase {
public:
    ETutorialType TutorialType() const override { return ETutorialType::Balls; }
    std::vector<std::unique_ptr<ITutorialStep>> TutorialSteps() const override;
};

class TalentsTutorialImplementation final : public TutorialFlowBase {
public:
    ETutorialType TutorialType() const override { return ETutorialType::Talents; }
    std::vector<std::unique_ptr<ITutorialStep>> TutorialSteps() const override;
};

class ContentTutorialImplementation final : public TutorialFlowBase {
public:
    ETutorialType TutorialType() const override { return ETutorialType::Content; }
    std::vector<std::unique_ptr<ITutorialStep>> TutorialSteps() const override;
};

} // namespace Orvane::Tutorials
