/*
 * Runs the lobby page from which the next level is started, with side panels whose buttons open
 * the daily systems and the battle pass. Awake connects the buttons once, Start writes the level's
 * title, and each enable refreshes the panels and the level number and shows the level behind the
 * page. A press on start sets isStarting before raising StartButtonClicked, and OnDisable reads
 * that flag to decide whether the level stays visible.
 */
#include "game/ui/lobby/pages/LobbyBattlePage.h"

#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Saturating.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelsParameters.h"
#include "game/progress/PlayerProgress.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::Pages::LobbyBattlePage);

namespace Orvane::UI::Lobby::Pages {

// Subscribing here and not in OnEnable keeps it to one subscription per button, however often the
// page is shown and hidden.
void LobbyBattlePage::Awake() {
    if (ButtonUI* b = startButton.Get()) b->Clicked.Subscribe(this, &LobbyBattlePage::OnStartButtonClicked);
    SubscribePanelButton(dailyRewardsButton, ELobbyPanelButton::DailyRewards);
    SubscribePanelButton(achievementsButton, ELobbyPanelButton::Achievements);
    SubscribePanelButton(dailyQuestsButton, ELobbyPanelButton::DailyQuests);
    SubscribePanelButton(battlePassButton, ELobbyPanelButton::BattlePass);
}

// The lambda runs long after this call returns, so it captures which by value.
void LobbyBattlePage::SubscribePanelButton(const Engine::Ref<ButtonUI>& button, ELobbyPanelButton which) {
    if (ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, [which] { LobbyPanelButtons::Open(which); });
}

void LobbyBattlePage::Start() {
    Engine::UI::Label* title = levelTitleText.Get();
    if (!title) return;
    const Flow::LevelController* controller = Flow::LevelController::Current();
    const Levels::LevelConfig* config = controller ? controller->LevelConfig() : nullptr;
    // The title is a localization key. With no controller, no config or an empty title the label's
    // object is switched off, and as Start runs once, nothing here turns it on again.
    if (config && !config->title.empty())
        title->SetText(Engine::Localization::Get(config->title));
    else
        title->GetGameObject().SetActive(false);
}

void LobbyBattlePage::OnEnable() {
    // Season events are followed only while the page is enabled, so this refresh picks up a season
    // that started or ended in the meantime.
    UpdateLeftPanel();
    UpdateRightPanel();
    UpdateLevelText();
    SetLevelActive(true);
    EventBus::BattlePassSeasonStarted.Subscribe(this, &LobbyBattlePage::UpdateRightPanel);
    EventBus::BattlePassSeasonEnded.Subscribe(this, &LobbyBattlePage::UpdateRightPanel);
}

void LobbyBattlePage::OnDisable() {
    // While a level is starting its object must stay active, or the field would vanish as the page
    // is disabled.
    if (!isStarting) SetLevelActive(false);
    EventBus::BattlePassSeasonStarted.Unsubscribe(this, &LobbyBattlePage::UpdateRightPanel);
    EventBus::BattlePassSeasonEnded.Unsubscribe(this, &LobbyBattlePage::UpdateRightPanel);
}

void LobbyBattlePage::SetLevelActive(bool value) {
    Flow::LevelController* controller = Flow::LevelController::Current();
    if (Levels::Level* level = controller ? controller->CurrentLevel() : nullptr)
        level->GetGameObject().SetActive(value);
}

void LobbyBattlePage::UpdateLeftPanel() {
    bool any = false;
    // The pairs hold pointers to the member references, so the loop works on the fields
    // themselves.
    for (auto [button, which] : {std::pair{&dailyRewardsButton, ELobbyPanelButton::DailyRewards},
                                 std::pair{&achievementsButton, ELobbyPanelButton::Achievements},
                                 std::pair{&dailyQuestsButton, ELobbyPanelButton::DailyQuests}}) {
        const bool available = LobbyPanelButtons::IsAvailable(which);
        // Availability counts even if the button reference is not set. If only the daily quests
        // are available, the panel shows with that one button; if nothing is, the whole panel is
        // hidden.
        any = any || available;
        if (ButtonUI* b = button->Get()) b->GetGameObject().SetActive(available);
    }
    if (Engine::GameObject* panel = leftPanelObject.Get()) panel->SetActive(any);
}

// Also serves as the handler for both season events. The panel has a single button, so one answer
// decides both objects.
void LobbyBattlePage::UpdateRightPanel() {
    const bool available = LobbyPanelButtons::IsAvailable(ELobbyPanelButton::BattlePass);
    if (ButtonUI* b = battlePassButton.Get()) b->GetGameObject().SetActive(available);
    if (Engine::GameObject* panel = rightPanelObject.Get()) panel->SetActive(available);
}

// Shows the level to be played next: 0 completed levels give 1, and 4 give 5. The saturating add
// keeps the number from overflowing at the top of its range.
void LobbyBattlePage::UpdateLevelText() {
    if (Engine::UI::Label* text = levelText.Get())
        text->SetText(
            Engine::Localization::Format(Engine::Localization::Get(levelTextLocalization),
                                         AddSaturated(Global::PlayerProgress().CompletedLevels(), 1)));
}

void LobbyBattlePage::OnStartButtonClicked() {
    // The flag is set before the event is raised, so a listener that disables the page at once
    // already finds it true in OnDisable. The page never clears it, so later presses are ignored.
    if (isStarting) return;
    isStarting = true;
    StartButtonClicked.Raise();
}

// Reports the start button, the level number and the two panels; the code above copes with a
// missing title or panel button by skipping it.
void LobbyBattlePage::Validate(Engine::UI::ValidationReport& report) const {
    if (!startButton) report.Problem("startButton", "not set; no level can be started");
    if (!levelText) report.Problem("levelText", "not set");
    if (!leftPanelObject) report.Problem("leftPanelObject", "not set");
    if (!rightPanelObject) report.Problem("rightPanelObject", "not set");
}

} // namespace Orvane::UI::Lobby::Pages
