/*
 * Runs the lobby from its showing to the start of a level. Show subscribes to the battle page's
 * start event, locks tabs according to the player's progress and, after a picture level, reopens
 * the content page. A start press only sets a flag and hides the screen; the start callback runs
 * later, in OnScreenHidden, which needs both that flag and the parameters kept by Show. The page
 * getters reach a page through its tab and check its type.
 */
#include "game/ui/lobby/LobbyScreen.h"

#include "game/content/ContentManager.h"
#include "game/core/Global.h"
#include "game/core/Saturating.h"
#include "game/meta/MetaSystemsController.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/lobby/pages/LobbyBallsPage.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"
#include "game/ui/lobby/pages/LobbyContentPage.h"
#include "game/ui/lobby/pages/LobbyStorePage.h"
#include "game/ui/lobby/pages/LobbyTalentsPage.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::LobbyScreen);

namespace Orvane::UI {

using MetaSystems::EMetaSystemType;

namespace {
/// The store opens once a level has been completed: its lock names the second level.
constexpr int32_t StoreUnlockLevel = 2;

// Gives nullptr for an unset tab, a tab without a page or a page of another type; dynamic_cast
// accepts a null pointer.
template <class P> P* PageOf(const Engine::Ref<Lobby::LobbyTab>& tab) {
    return tab ? dynamic_cast<P*>(tab->Page()) : nullptr;
}
} // namespace

void LobbyScreen::Show(std::shared_ptr<ScreenParameters> p) {
    ScreenBase::Show(p);
    if (Lobby::Pages::LobbyBattlePage* page = battlePage.Get())
        page->StartButtonClicked.Subscribe(this, &LobbyScreen::OnStartButtonClicked);
    parameters = TakeParameters<Parameters>(p);
    UpdateBottomMenu();
    // Back from a picture level: the content page reopens on the pack and level just played.
    int32_t packID = 0, levelIndex = 0;
    if (Global::ContentManager().TakeContentPageReturn(packID, levelIndex))
        RestoreContentPage(packID, levelIndex);
}

// Only adds locks and never removes one, so it relies on tabs that start unlocked.
void LobbyScreen::UpdateBottomMenu() {
    const MetaSystems::MetaSystemsController& systems = Global::MetaSystemsController();
    auto lockUnlessOpen = [&](const Engine::Ref<Lobby::LobbyTab>& tab, EMetaSystemType type) {
        // The caption names the level after the last one to complete: if 4 completed levels are
        // needed, the tab shows 5. The saturating add keeps the largest int32_t from overflowing.
        if (Lobby::LobbyTab* t = tab.Get(); t && !systems.IsMetaSystemAvailable(type))
            t->Lock(AddSaturated(systems.GetCompletedLevelsToUnlock(type), 1));
    };
    lockUnlessOpen(talentsButton, EMetaSystemType::Upgrades);
    lockUnlessOpen(contentButton, EMetaSystemType::Content);
    if (Lobby::LobbyTab* store = storeButton.Get(); store && Global::PlayerProgress().CompletedLevels() <= 0)
        store->Lock(StoreUnlockLevel);
}

void LobbyScreen::OnStartButtonClicked() {
    // A second press while the lobby is still hiding is ignored.
    if (isStartGame) return;
    // Set before Hide, because OnScreenHidden reads it to tell a start from any other hide.
    isStartGame = true;
    Hide();
}

void LobbyScreen::OnScreenHidden() {
    ScreenBase::OnScreenHidden();
    // Only a lobby left through its start button starts a level, and only with somewhere to go.
    if (isStartGame && parameters && parameters->OnStartGame) {
        // Called through a copy, so the callable stays alive even if the call releases the
        // parameters that hold it.
        const std::function<void()> start = parameters->OnStartGame;
        start();
    }
}

Lobby::Pages::LobbyBallsPage* LobbyScreen::GetBallsPage() const {
    return PageOf<Lobby::Pages::LobbyBallsPage>(ballsButton);
}

Lobby::Pages::LobbyTalentsPage* LobbyScreen::GetUpgradesPage() const {
    return PageOf<Lobby::Pages::LobbyTalentsPage>(talentsButton);
}

Lobby::Pages::LobbyStorePage* LobbyScreen::GetStorePage() const {
    return PageOf<Lobby::Pages::LobbyStorePage>(storeButton);
}

Lobby::Pages::LobbyContentPage* LobbyScreen::GetContentPage() const {
    return PageOf<Lobby::Pages::LobbyContentPage>(contentButton);
}

void LobbyScreen::RestoreContentPage(int packID, int levelIndex) {
    // Open raises the tab's event directly, so a button that is not interactable does not stop it.
    if (Lobby::LobbyTab* tab = contentButton.Get()) tab->Open();
    if (Lobby::Pages::LobbyContentPage* page = GetContentPage()) page->Restore(packID, levelIndex);
}

void LobbyScreen::Validate(Engine::UI::ValidationReport& report) const {
    ScreenBase::Validate(report);
    if (!battlePage) report.Problem("battlePage", "not set; no level can be started");
    if (!battleButton) report.Problem("battleButton", "not set");
    if (!storeButton) report.Problem("storeButton", "not set");
    if (!ballsButton) report.Problem("ballsButton", "not set");
    if (!talentsButton) report.Problem("talentsButton", "not set");
    if (!contentButton) report.Problem("contentButton", "not set");
}

} // namespace Orvane::UI
