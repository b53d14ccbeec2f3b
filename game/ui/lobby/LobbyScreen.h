#pragma once
// The lobby between levels (template "Screens/LobbyScreen"): the currency counters and the settings
// button at the top, the pages in the middle and the row of tabs at the bottom (store, balls, battle,
// talents, content; the battle page is selected when the lobby is made). The game controller shows it
// after every main-scene load once the first level has been finished, with OnStartGame = StartGame.
//
//   Show(parameters)   the base show; the battle page's start is subscribed; the parameters are kept
//                      (a LobbyScreen::Parameters, else none); then the bottom menu: the talents tab
//                      locked while the talent tree is closed and the content tab while the packs are
//                      (each with the level it opens at, GetCompletedLevelsToUnlock + 1), the store tab
//                      locked with level 2 while no level has been completed. The balls tab is never
//                      locked. Locks are worked out again only when a new lobby is shown.
//   start pressed      the lobby hides; when its hide animation has ended (after the base: the lobby
//                      is no longer top-most, it goes at the end of the frame, ScreenHidden) it runs
//                      OnStartGame. A lobby hidden for any other reason, or shown without parameters,
//                      starts nothing.
//   RestoreContentPage(pack, level)   opens the content tab (also when it is locked) and reopens its
//                      page on that pack and level
// The pages follow the page contract of game/ui/lobby/LobbyTabs.h. IsLobbyScreen is true, so the
// screen manager's lobby state (and the lobby queue) follow this screen. Main thread only.
#include "game/ui/ScreenBase.h"
#include "game/ui/lobby/LobbyTabs.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

#include <functional>
#include <memory>

namespace Orvane::UI::Lobby::Pages {
class LobbyBallsPage;
class LobbyTalentsPage;
class LobbyContentPage;
class LobbyStorePage;
} // namespace Orvane::UI::Lobby::Pages

namespace Orvane::UI {

class LobbyScreen : public ScreenBase {
    ENGINE_COMPONENT(LobbyScreen)
public:
    struct Parameters : ScreenParameters {
        /// Runs after the lobby has hidden because the player pressed start.
        std::function<void()> OnStartGame;
    };

    static void Describe(Engine::Fields<LobbyScreen>& f) {
        f.Field("battlePage", &LobbyScreen::battlePage)
            .Field("battleButton", &LobbyScreen::battleButton)
            .Field("storeButton", &LobbyScreen::storeButton)
            .Field("ballsButton", &LobbyScreen::ballsButton)
            .Field("talentsButton", &LobbyScreen::talentsButton)
            .Field("contentButton", &LobbyScreen::contentButton)
            .Field("tabsController", &LobbyScreen::tabsController);
    }

    Lobby::Pages::LobbyBattlePage* BattlePage() const { return battlePage.Get(); }
    ButtonUI* BallsButton() const { return ButtonOf(ballsButton); }
    ButtonUI* TalentsButton() const { return ButtonOf(talentsButton); }
    ButtonUI* ContentButton() const { return ButtonOf(contentButton); }
    Lobby::LobbyTab* BattleTab() const { return battleButton.Get(); }
    Lobby::LobbyTab* StoreTab() const { return storeButton.Get(); }
    Lobby::LobbyTab* BallsTab() const { return ballsButton.Get(); }
    Lobby::LobbyTab* TalentsTab() const { return talentsButton.Get(); }
    Lobby::LobbyTab* ContentTab() const { return contentButton.Get(); }
    Lobby::LobbyTabsControllerUI* Tabs() const { return tabsController.Get(); }

    /// The page of the balls, talents, store or content tab when it is of that kind, else nullptr.
    Lobby::Pages::LobbyBallsPage* GetBallsPage() const;
    Lobby::Pages::LobbyTalentsPage* GetUpgradesPage() const;
    Lobby::Pages::LobbyStorePage* GetStorePage() const;
    Lobby::Pages::LobbyContentPage* GetContentPage() const;
    /// Opens the content tab (locked or not) and reopens its page on a pack and a level.
    void RestoreContentPage(int packID, int levelIndex);
    /// True once the player pressed start on this lobby.
    bool IsStartGame() const { return isStartGame; }

    bool IsLobbyScreen() const override { return true; }
    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void OnScreenHidden() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    static ButtonUI* ButtonOf(const Engine::Ref<Lobby::LobbyTab>& tab) {
        return tab ? tab->Button() : nullptr;
    }
    void UpdateBottomMenu();
    void OnStartButtonClicked();

    Engine::Ref<Lobby::Pages::LobbyBattlePage> battlePage;
    Engine::Ref<Lobby::LobbyTab> battleButton;
    Engine::Ref<Lobby::LobbyTab> storeButton;
    Engine::Ref<Lobby::LobbyTab> ballsButton;
    Engine::Ref<Lobby::LobbyTab> talentsButton;
    Engine::Ref<Lobby::LobbyTab> contentButton;
    Engine::Ref<Lobby::LobbyTabsControllerUI> tabsController;
    std::shared_ptr<Parameters> parameters;
    bool isStartGame = false;
};

} // namespace Orvane::UI
