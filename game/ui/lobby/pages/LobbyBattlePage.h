#pragma once
// The lobby's battle page: the number and title of the level to be played, its big start button, and
// the side panels of the daily systems (left: daily rewards, achievements, daily quests) and of the
// battle pass (right). The level's field stands in the main scene behind the page.
//
//   created          the start button and the four panel buttons are subscribed
//   first frame      the title: the localized title of the level the level controller holds (hidden
//                    when there is none)
//   enabled          UpdateLeftPanel, UpdateRightPanel, UpdateLevelText, SetLevelActive(true); the
//                    right panel follows BattlePassSeasonStarted / BattlePassSeasonEnded while shown
//   disabled         SetLevelActive(false), unless the page is starting a level (the field stays
//                    visible while the lobby animates out); the two events are left
//   start button     once: IsStarting, then StartButtonClicked (the lobby hides and then starts)
// UpdateLevelText writes levelTextLocalization with completedLevels + 1 as {0}. The panel buttons
// show exactly while their system says so (LobbyPanelButtons), a panel while any of its buttons does;
// a press runs the system's Open. SetLevelActive shows or hides the current level's object, when a
// level controller holds one. Main thread only.
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "game/core/Event.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/lobby/LobbyPanelButtons.h"
#include "game/ui/lobby/LobbyTabs.h"

#include <string>

namespace Orvane::UI::Lobby::Pages {

class LobbyBattlePage : public LobbyPageBase, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(LobbyBattlePage)
public:
    static void Describe(Engine::Fields<LobbyBattlePage>& f) {
        f.Field("startButton", &LobbyBattlePage::startButton)
            .Field("dailyRewardsButton", &LobbyBattlePage::dailyRewardsButton)
            .Field("achievementsButton", &LobbyBattlePage::achievementsButton)
            .Field("dailyQuestsButton", &LobbyBattlePage::dailyQuestsButton)
            .Field("battlePassButton", &LobbyBattlePage::battlePassButton)
            .Field("leftPanelObject", &LobbyBattlePage::leftPanelObject)
            .Field("rightPanelObject", &LobbyBattlePage::rightPanelObject)
            .Field("levelText", &LobbyBattlePage::levelText)
            .Field("levelTextLocalization", &LobbyBattlePage::levelTextLocalization)
            .Field("levelTitleText", &LobbyBattlePage::levelTitleText);
    }

    /// The start button was pressed (once per page).
    Event<> StartButtonClicked;

    ButtonUI* StartButton() const { return startButton.Get(); }
    Engine::Transform* DailyRewardsButton() const { return TransformOf(dailyRewardsButton); }
    Engine::Transform* AchievementsButton() const { return TransformOf(achievementsButton); }
    Engine::Transform* DailyQuestsButton() const { return TransformOf(dailyQuestsButton); }
    Engine::Transform* BattlePassButton() const { return TransformOf(battlePassButton); }
    /// True once the start button has been pressed.
    bool IsStarting() const { return isStarting; }

    /// Shows or hides the level's field behind the page.
    void SetLevelActive(bool value);
    void UpdateLeftPanel();
    void UpdateRightPanel();
    void UpdateLevelText();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    static Engine::Transform* TransformOf(const Engine::Ref<ButtonUI>& button) {
        return button ? &button->GetTransform() : nullptr;
    }
    void OnStartButtonClicked();
    void SubscribePanelButton(const Engine::Ref<ButtonUI>& button, ELobbyPanelButton which);

    Engine::Ref<ButtonUI> startButton;
    Engine::Ref<ButtonUI> dailyRewardsButton;
    Engine::Ref<ButtonUI> achievementsButton;
    Engine::Ref<ButtonUI> dailyQuestsButton;
    Engine::Ref<ButtonUI> battlePassButton;
    Engine::Ref<Engine::GameObject> leftPanelObject;
    Engine::Ref<Engine::GameObject> rightPanelObject;
    Engine::Ref<Engine::UI::Label> levelText;
    std::string levelTextLocalization = "gameplay_level";
    Engine::Ref<Engine::UI::Label> levelTitleText;
    bool isStarting = false;
};

} // namespace Orvane::UI::Lobby::Pages
