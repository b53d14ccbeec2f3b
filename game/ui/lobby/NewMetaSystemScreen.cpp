/*
 * Announces a newly opened meta system and sends its icon to the lobby button that opens it.
 * Present packs the info into parameters and asks the UI controller for the screen; Show then
 * fills the widgets, OnScreenShown starts the wait, and StartFlight runs the tweens whose end
 * hides the screen. The stored parameters tie these steps together, and without them the screen
 * only appears and hides again. The delay handle joins the timer and the OK button into one path
 * to the flight.
 */
#include "game/ui/lobby/NewMetaSystemScreen.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UITweens.h"
#include "game/core/Global.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::NewMetaSystemScreen);

namespace Orvane::UI {

using MetaSystems::EMetaSystemType;

// Copies the info into the parameters, so the caller's object need not outlive the call. Without a
// UI controller the call does nothing.
void NewMetaSystemScreen::Present(const MetaSystems::MetaSystemInfo& info) {
    UIController* ui = Global::UIController();
    if (!ui) return;
    auto p = std::make_shared<Parameters>();
    p->MetaSystem = info;
    ui->ShowScreen<NewMetaSystemScreen>(std::move(p));
}

glm::vec3 NewMetaSystemScreen::GetButtonPosition(EMetaSystemType type) {
    const UIController* ui = Global::UIController();
    const LobbyScreen* lobby = ui ? ui->GetScreen<LobbyScreen>() : nullptr;
    if (!lobby) return glm::vec3(0.0f);
    const Lobby::Pages::LobbyBattlePage* page = lobby->BattlePage();
    const Engine::Transform* target = nullptr;
    // Four types look on the battle page, which may be null; the other three sit on the lobby
    // itself and resolve without that page. A value with no case leaves target null and gives the
    // origin.
    switch (type) {
    case EMetaSystemType::DailyRewards:
        target = page ? page->DailyRewardsButton() : nullptr;
        break;
    case EMetaSystemType::DailyQuests:
        target = page ? page->DailyQuestsButton() : nullptr;
        break;
    case EMetaSystemType::Achievements:
        target = page ? page->AchievementsButton() : nullptr;
        break;
    case EMetaSystemType::BattlePass:
        target = page ? page->BattlePassButton() : nullptr;
        break;
    case EMetaSystemType::Upgrades:
        target = lobby->TalentsButton() ? &lobby->TalentsButton()->GetTransform() : nullptr;
        break;
    case EMetaSystemType::Balls:
        target = lobby->BallsButton() ? &lobby->BallsButton()->GetTransform() : nullptr;
        break;
    case EMetaSystemType::Content:
        target = lobby->ContentButton() ? &lobby->ContentButton()->GetTransform() : nullptr;
        break;
    }
    return target ? target->Position() : glm::vec3(0.0f);
}

void NewMetaSystemScreen::Show(std::shared_ptr<ScreenParameters> p) {
    ScreenBase::Show(p);
    // The base call above gets a copy of the pointer rather than a move, because p is still read
    // here.
    parameters = TakeParameters<Parameters>(p);
    if (ButtonUI* b = okButton.Get())
        b->Clicked.Subscribe(this, [this] {
            if (delay) delay.Complete();
        });
    // Only warns at this point; OnScreenShown tests the same pointer and does the hiding.
    if (!parameters) {
        Engine::Log::Warn("{}: shown without the system to announce; it hides again",
                          Engine::UI::ObjectPath(GetGameObject()));
        return;
    }
    const MetaSystems::MetaSystemInfo& info = parameters->MetaSystem;
    if (Engine::UI::Label* text = nameText.Get()) text->SetText(Engine::Localization::Get(info.name));
    if (Engine::UI::Label* text = descriptionText.Get()) {
        text->GetGameObject().SetActive(!info.description.empty());
        if (!info.description.empty()) text->SetText(Engine::Localization::Get(info.description));
    }
    if (info.icon)
        if (Engine::UI::Image* image = icon.Get()) image->SetSprite(info.icon);
    // Sprite and glyph exclude each other: a system with a sprite switches the glyph off, one
    // without it shows the glyph text.
    if (Engine::UI::Label* glyph = iconGlyph.Get()) {
        glyph->GetGameObject().SetActive(!info.icon);
        if (!info.icon) glyph->SetText(info.glyph);
    }
}

void NewMetaSystemScreen::OnScreenShown() {
    ScreenBase::OnScreenShown();
    if (!parameters) {
        Hide();
        return;
    }
    showSound.Play();
    // The OK button completes this wait early; so the flight starts once, whichever comes first.
    Engine::Ref<NewMetaSystemScreen> self(this);
    // With the default showDuration the flight starts 2 s after the screen is shown and ends at 3
    // s; an OK press at 0.5 s ends it at 1.5 s. The callback goes through a Ref, so it does
    // nothing once the screen is gone.
    delay = Engine::Tweens::Wait(showDuration).SetTarget(this).OnComplete([self] {
        if (NewMetaSystemScreen* s = self.Get()) s->StartFlight();
    });
}

void NewMetaSystemScreen::StartFlight() {
    if (flying) return;
    flying = true;
    if (ButtonUI* b = okButton.Get()) b->SetInteractable(false);
    if (Engine::UI::CanvasGroup* group = fadingCanvasGroup.Get())
        Engine::UI::UITweens::Fade(group, 0.0f, FadeDuration);
    Engine::UI::Image* image = icon.Get();
    // The end of the move is what normally hides the screen; with no icon there is no move, so it
    // must hide here.
    if (!image) {
        Hide();
        return;
    }
    Engine::Transform& t = image->GetTransform();
    // The target is read once, before the tweens start, so the icon does not follow a button that
    // moves during the flight.
    const glm::vec3 target = GetButtonPosition(parameters ? parameters->MetaSystem.type : EMetaSystemType{});
    Engine::Tweens::Scale(&t, 0.5f, MovementDuration);
    Engine::Ref<NewMetaSystemScreen> self(this);
    Engine::Tweens::Move(&t, target, MovementDuration).SetEase(Engine::Ease::InOutQuad).OnComplete([self] {
        if (NewMetaSystemScreen* s = self.Get()) s->Hide();
    });
}

// The code above checks each of these references for null, so a missing one costs its part of the
// announcement and the rest still runs.
void NewMetaSystemScreen::Validate(Engine::UI::ValidationReport& report) const {
    ScreenBase::Validate(report);
    if (!nameText) report.Problem("nameText", "not set");
    if (!icon) report.Problem("icon", "not set; nothing flies to the lobby");
    if (!fadingCanvasGroup) report.Problem("fadingCanvasGroup", "not set");
}

} // namespace Orvane::UI
