/*
 * Says when the balls, talents and content tutorials may start and which steps they consist of.
 * Start conditions listen for lobby activation from construction until Dispose and tie a tutorial
 * to one meta system, while the two factories map a tutorial type to its conditions and its flow.
 * The flows combine the shared button and wait steps with a merge step that ends on BallsMerged.
 * Buttons are looked up when a step starts, not when the list is built, so a page may appear in
 * between.
 */
#include "game/tutorials/TutorialScripts.h"

#include "engine/core/Log.h"
#include "game/balls/BallsManager.h"
#include "game/meta/MetaSystemsController.h"
#include "game/talents/ui/TalentNodeUI.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBallsPage.h"
#include "game/ui/lobby/pages/LobbyTalentsPage.h"

namespace Orvane::Tutorials {

using MetaSystems::EMetaSystemType;

MetaSystemTutorialStartConditions::MetaSystemTutorialStartConditions(ETutorialType type,
                                                                     EMetaSystemType metaSystem)
    : TutorialStartConditionsBase(type), system(metaSystem) {
    EventBus::LobbyScreenActivated.Subscribe(this,
                                             &MetaSystemTutorialStartConditions::OnLobbyScreenActivated);
    listening = true;
}

// In a destructor this call resolves to this class's own Dispose, whatever type is being
// destroyed. After an earlier Dispose the flag makes it do nothing.
MetaSystemTutorialStartConditions::~MetaSystemTutorialStartConditions() {
    Dispose();
}

void MetaSystemTutorialStartConditions::Dispose() {
    if (!listening) return;
    listening = false;
    EventBus::LobbyScreenActivated.UnsubscribeAll(this);
}

// Asked afresh on each call, so a system that opens later is seen without any cached state to
// update.
bool MetaSystemTutorialStartConditions::AreConditionsMet() const {
    return Global::MetaSystemsController().IsMetaSystemAvailable(system);
}

BallsTutorialStartConditions::BallsTutorialStartConditions()
    : MetaSystemTutorialStartConditions(ETutorialType::Balls, EMetaSystemType::Balls) {}
// The talents tutorial depends on the meta system called Upgrades; the lobby likewise returns the
// talents page from GetUpgradesPage.
TalentsTutorialStartConditions::TalentsTutorialStartConditions()
    : MetaSystemTutorialStartConditions(ETutorialType::Talents, EMetaSystemType::Upgrades) {}
ContentTutorialStartConditions::ContentTutorialStartConditions()
    : MetaSystemTutorialStartConditions(ETutorialType::Content, EMetaSystemType::Content) {}

// A type without a case gives null, so callers must check. A new tutorial type needs a case here,
// in GetImplementation and in the flow's NameOf, which otherwise logs "?".
std::unique_ptr<TutorialStartConditionsBase> TutorialTypeExtansions::GetStartConditions(ETutorialType type) {
    switch (type) {
    case ETutorialType::Balls:
        return std::make_unique<BallsTutorialStartConditions>();
    case ETutorialType::Talents:
        return std::make_unique<TalentsTutorialStartConditions>();
    case ETutorialType::Content:
        return std::make_unique<ContentTutorialStartConditions>();
    }
    return nullptr;
}

std::unique_ptr<TutorialFlowBase> TutorialTypeExtansions::GetImplementation(ETutorialType type) {
    switch (type) {
    case ETutorialType::Balls:
        return std::make_unique<BallsTutorialImplementation>();
    case ETutorialType::Talents:
        return std::make_unique<TalentsTutorialImplementation>();
    case ETutorialType::Content:
        return std::make_unique<ContentTutorialImplementation>();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------

MergeBallsTutorialStep::~MergeBallsTutorialStep() {
    if (listening) EventBus::BallsMerged.UnsubscribeAll(this);
}

void MergeBallsTutorialStep::Execute(std::function<void()> finish) {
    onFinish = std::move(finish);
    UI::LobbyScreen* lobby = FindScreen<UI::LobbyScreen>();
    UI::Lobby::Pages::LobbyBallsPage* page = lobby ? lobby->GetBallsPage() : nullptr;
    Engine::UI::RectTransform* board = page ? page->BallsContainer() : nullptr;
    // A missing lobby, page or board all end up as a null board, so this one test covers them.
    // Past it, page is known to be set, because the board came from it.
    if (!board || !board->GetGameObject().ActiveInHierarchy()) {
        Engine::Log::Info("tutorial: the merge step has no board on screen; it is skipped");
        Finish();
        return;
    }
    // Without two equal balls no merge can happen, and nothing can be bought under the layer.
    if (!Global::BallsManager().CanMerge()) {
        Engine::Log::Info("tutorial: the board holds no two balls of one level; the merge step is skipped");
        Finish();
        return;
    }
    tutorialUI = std::make_unique<TutorialUIMergeBalls>(*lobby, *board, page->Matrix());
    EventBus::BallsMerged.Subscribe(this, &MergeBallsTutorialStep::OnBallsMerged);
    listening = true;
    TutorialFocus focus;
    focus.mergeBalls = true;
    Global::TutorialsManager().SetFocus(focus);
}

// Any merge on the board counts. Listening stops before Finish, because the rest of the tutorial
// runs inside that call and a further merge must not finish this step again.
void MergeBallsTutorialStep::OnBallsMerged() {
    if (!listening) return;
    EventBus::BallsMerged.UnsubscribeAll(this);
    listening = false;
    Finish();
}

// Also runs for a step that skipped itself, where the flag is false and there is no tutorial UI to
// remove.
void MergeBallsTutorialStep::Dispose() {
    if (listening) EventBus::BallsMerged.UnsubscribeAll(this);
    listening = false;
    if (tutorialUI) tutorialUI->Dispose();
    tutorialUI.reset();
    TutorialsManager& manager = Global::TutorialsManager();
    // The mergeBalls flag marks the focus as this step's kind, so one naming a button stays.
    if (manager.Focus().mergeBalls) manager.SetFocus({});
}

// ---------------------------------------------------------------------------

namespace {

UI::ButtonUI* BuyButtonOf(UI::LobbyScreen& lobby) {
    UI::Lobby::Pages::LobbyBallsPage* page = lobby.GetBallsPage();
    return page ? page->BuyButton() : nullptr;
}

// Null when the page is absent, has no spawned nodes or its first node is gone; the button step
// then skips itself.
UI::ButtonUI* FirstTalentNodeOf(UI::LobbyScreen& lobby) {
    UI::Lobby::Pages::LobbyTalentsPage* page = lobby.GetUpgradesPage();
    if (!page || page->SpawnedNodes().empty()) return nullptr;
    const Talents::TalentNodeUI* node = page->SpawnedNodes().front().Get();
    return node ? node->Button() : nullptr;
}

} // namespace

std::vector<std::unique_ptr<ITutorialStep>> BallsTutorialImplementation::TutorialSteps() const {
    std::vector<std::unique_ptr<ITutorialStep>> steps;
    steps.push_back(std::make_unique<FocusOnButtonTutorialStep<UI::LobbyScreen>>(
        [](UI::LobbyScreen& lobby) { return lobby.BallsButton(); }));
    // The button step looks for its button once, at Execute, and skips itself if it is not active.
    // The extra frame lets the page opened by the tap show its button first.
    steps.push_back(std::make_unique<WaitForNextFrameTutorialStep>());
    // Buying goes on until the button stops working, which can fill the board for the merge step;
    // if no two balls match even then, that step is skipped.
    steps.push_back(std::make_unique<FocusOnButtonWhileActiveTutorialStep<UI::LobbyScreen>>(&BuyButtonOf));
    steps.push_back(std::make_unique<MergeBallsTutorialStep>());
    return steps;
}

std::vector<std::unique_ptr<ITutorialStep>> TalentsTutorialImplementation::TutorialSteps() const {
    std::vector<std::unique_ptr<ITutorialStep>> steps;
    steps.push_back(std::make_unique<FocusOnButtonTutorialStep<UI::LobbyScreen>>(
        [](UI::LobbyScreen& lobby) { return lobby.TalentsButton(); }));
    steps.push_back(std::make_unique<WaitForNextFrameTutorialStep>());
    steps.push_back(std::make_unique<FocusOnButtonTutorialStep<UI::LobbyScreen>>(&FirstTalentNodeOf));
    // Tapping the node opens the popup, and its button can be looked up only once the popup
    // exists, so the flow waits here until it is fully shown.
    steps.push_back(std::make_unique<WaitForScreenShownTutorialStep<UI::TalentPurchasePopup>>());
    // The screen type is the popup, so the highlight is built on it and not on the lobby beneath;
    // true inverts the arrow.
    steps.push_back(std::make_unique<FocusOnButtonTutorialStep<UI::TalentPurchasePopup>>(
        [](UI::TalentPurchasePopup& popup) { return popup.PurchaseButton(); }, true));
    return steps;
}

std::vector<std::unique_ptr<ITutorialStep>> ContentTutorialImplementation::TutorialSteps() const {
    // With a single step, the click on the content button leads straight to the end: the index is
    // then 1, equal to the list size.
    std::vector<std::unique_ptr<ITutorialStep>> steps;
    steps.push_back(std::make_unique<FocusOnButtonTutorialStep<UI::LobbyScreen>>(
        [](UI::LobbyScreen& lobby) { return lobby.ContentButton(); }));
    return steps;
}

} // namespace Orvane::Tutorials
