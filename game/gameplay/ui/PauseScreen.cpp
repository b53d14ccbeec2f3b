/*
 * Runs the pause screen from Show, which stops the game and fills the panel, to the end of the
 * hide, which starts it again. Continue simply hides the screen, while exit goes through a confirm
 * popup and ends in OnExitConfirmed. Both ways out, and destruction without a hide, meet in
 * Resume, where `paused` keeps one Unpause for the Pause made in Show. `exiting` marks a confirmed
 * exit, so the Continue callback is skipped and the panel stays hidden.
 */
#include "game/gameplay/ui/PauseScreen.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"
#include "game/core/EventBus.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/core/UpdateSystem.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/gameplay/ui/PerksScreen.h"
#include "game/meta/DailyQuests.h"
#include "game/progress/PlayerProgress.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/UIController.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::PauseScreen);

namespace Orvane::UI {

void PauseScreen::Show(std::shared_ptr<ScreenParameters> p) {
    ScreenBase::Show(p);
    parameters = TakeParameters<Parameters>(p);
    GamePause::Pause();
    paused = true;
    if (ButtonUI* b = continueButton.Get()) b->Clicked.Subscribe(this, &PauseScreen::OnContinueClicked);
    if (ButtonUI* b = exitButton.Get()) {
        b->Clicked.Subscribe(this, &PauseScreen::OnExitClicked);
        // A new player cannot leave the first level.
        b->GetGameObject().SetActive(Global::PlayerProgress().IsFirstLevelFinished());
    }
    // The quests are looked at here but claimed in the lobby (the button opens them without claims).
    if (Engine::GameObject* quests = dailyQuestsButtonObject.Get())
        quests->SetActive(Global::DailyQuestsManager().IsAvailable() && !GameMode::IsContentMode());
    // Must follow the SetActive calls above, because the row is judged by which of its children
    // are active at this moment.
    if (ButtonUI* b = exitButton.Get()) HideEmptyRow(&b->GetGameObject());
    if (Engine::GameObject* quests = dailyQuestsButtonObject.Get()) HideEmptyRow(quests);
    EventBus::ScreenHidden.Subscribe(this, &PauseScreen::OnAnyScreenHidden);

    const std::vector<const Perks::PerkConfig*> taken = Global::PerksManager().SelectedPerks();
    if (Engine::UI::RectTransform* root = perksRoot.Get(); root && perkButtonPrefab) {
        for (const Perks::PerkConfig* perk : taken) {
            Engine::GameObject* entry = Engine::Instantiate(perkButtonPrefab, &root->GetTransform());
            PerkButton* button = entry ? entry->GetComponent<PerkButton>() : nullptr;
            // One entry without a PerkButton ends the loop: the rest would come from the same
            // template and fail alike.
            if (!button) {
                Engine::Log::Error("{}: the perk entry template has no PerkButton", perkButtonPrefab->File());
                if (entry) Engine::Destroy(entry);
                break;
            }
            button->Init(perk);
            button->Disable();
        }
    }
    if (Engine::GameObject* none = noPerksObject.Get()) {
        none->SetActive(taken.empty());
        // The empty note takes the list's place.
        if (Engine::UI::RectTransform* root = perksRoot.Get())
            root->GetGameObject().SetActive(!taken.empty());
    }
}

std::vector<PerkButton*> PauseScreen::PerkEntries() const {
    std::vector<PerkButton*> entries;
    if (const Engine::UI::RectTransform* root = perksRoot.Get())
        for (Engine::Transform* child : root->GetTransform().Children())
            if (auto* b = child->GetGameObject().GetComponent<PerkButton>();
                b && !child->GetGameObject().IsDestroying())
                entries.push_back(b);
    return entries;
}

// Neither resumes nor calls Continue here: both wait for OnScreenHidden, so the game stays paused
// while the hide runs.
void PauseScreen::OnContinueClicked() {
    if (!IsHiding()) Hide();
}

void PauseScreen::OnExitClicked() {
    UIController* ui = UIController::Instance();
    if (!ui || IsHiding()) return;
    auto p = std::make_shared<ConfirmPopup::Parameters>();
    p->TitleKey = "pause_exit_title";
    p->MessageKey = "pause_exit_message";
    // The popup's callback can outlive this screen, so it holds a Ref and does nothing when Get()
    // gives null.
    Engine::Ref<PauseScreen> self(this);
    p->YesButtonClicked = [self] {
        if (PauseScreen* s = self.Get()) s->OnExitConfirmed();
    };
    // The panel is hidden only once a popup exists; if ShowScreen returns null the player keeps a
    // usable pause screen.
    if (ConfirmPopup* popup = ui->ShowScreen<ConfirmPopup>(p)) {
        confirm = popup;
        if (Engine::GameObject* card = panel.Get()) card->SetActive(false);
    }
}

// The event reports other screens too, so only the remembered popup counts.
void PauseScreen::OnAnyScreenHidden(ScreenBase* screen) {
    // The player stayed: the panel comes back.
    if (!screen || screen != confirm.Get() || exiting) return;
    confirm.Reset();
    if (Engine::GameObject* card = panel.Get()) card->SetActive(true);
}

// A parent without a HorizontalLayoutGroup is left alone, since it is not a button row. With exit
// hidden and quests shown in one row, the row stays; with both hidden it goes.
void PauseScreen::HideEmptyRow(Engine::GameObject* button) {
    Engine::Transform* row = button ? button->GetTransform().Parent() : nullptr;
    if (!row || !row->GetGameObject().GetComponent<Engine::UI::HorizontalLayoutGroup>()) return;
    for (Engine::Transform* child : row->Children())
        if (child->GetGameObject().ActiveSelf()) return;
    row->GetGameObject().SetActive(false);
}

void PauseScreen::OnExitConfirmed() {
    if (exiting) return;
    // Set before Hide, so that OnScreenHidden sees a confirmed exit whenever it runs.
    exiting = true;
    // Copied before hiding, so the final call no longer reads this object's members.
    std::function<void()> exit = parameters ? parameters->Exit : nullptr;
    if (!IsHiding()) Hide();
    // Comes before the callback, which therefore starts with this screen's pause already lifted;
    // the later calls from OnScreenHidden and OnDestroy then do nothing.
    Resume();
    if (exit) exit();
}

void PauseScreen::Resume() {
    if (!paused) return;
    paused = false;
    GamePause::Unpause();
}

void PauseScreen::OnScreenHidden() {
    ScreenBase::OnScreenHidden();
    Resume();
    if (!exiting && parameters && parameters->Continue) parameters->Continue();
}

void PauseScreen::OnDestroy() {
    EventBus::ScreenHidden.Unsubscribe(this, &PauseScreen::OnAnyScreenHidden);
    // Destroyed with every other screen (the scene was left): the game must not stay paused.
    Resume();
}

void PauseScreen::Validate(Engine::UI::ValidationReport& report) const {
    ScreenBase::Validate(report);
    // The quests button, the empty note and the panel are not reported, as the screen works
    // without them.
    if (!continueButton) report.Problem("continueButton", "not set");
    if (!exitButton) report.Problem("exitButton", "not set");
    if (!perksRoot) report.Problem("perksRoot", "not set");
    if (!perkButtonPrefab) report.Problem("perkButtonPrefab", "not set");
}

} // namespace Orvane::UI
