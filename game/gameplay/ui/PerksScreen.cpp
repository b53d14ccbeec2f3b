/*
 * Offers perks to the player and applies the one picked. PerkButton shows one perk and passes
 * clicks to a replaceable callback; PerksScreen keeps the current `offer` and lays it over its
 * buttons in ShowOffer, both for the first draw in Show and after a refresh. A pick, or an empty
 * first draw, hides the screen. Hiding and destruction both lead to RunFinish, which runs the
 * Finish callback at most once, so the caller's flow goes on either way.
 */
#include "game/gameplay/ui/PerksScreen.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Extensions.h"
#include "game/core/Global.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/gameplay/perks/PerksManager.h"
#include "game/progress/Currencies.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Orvane::UI::PerkButton);
ENGINE_REGISTER_COMPONENT(Orvane::UI::PerksScreen);

namespace Orvane::UI {

// ---------------------------------------------------------------------------------------------
// Perk button

void PerkButton::Awake() {
    if (ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, &PerkButton::OnClicked);
}

void PerkButton::OnDestroy() {
    if (ButtonUI* b = button.Get()) b->Clicked.Unsubscribe(this, &PerkButton::OnClicked);
}

void PerkButton::OnClicked() {
    // Copied: the callback may destroy this button.
    if (std::function<void()> callback = clickCallback) callback();
}

// A null perk empties the entry: the text becomes blank and the image is switched off. The image
// is also off for a perk that has no icon.
void PerkButton::Init(const Perks::PerkConfig* perk) {
    perkConfig = perk;
    if (Engine::UI::Label* name = nameText.Get()) name->SetText(perk ? perk->Title() : std::string());
    if (Engine::UI::Image* picture = icon.Get()) {
        picture->SetSprite(perk ? perk->Icon() : nullptr);
        picture->SetEnabled(perk && perk->Icon());
    }
}

void PerkButton::Disable() {
    // Dropping the callback makes OnClicked do nothing even if a click still gets through. A
    // callback set after this call would be live again, so disable last.
    clickCallback = {};
    if (ButtonUI* b = button.Get()) {
        b->SetInteractable(false);
        // A read-only entry keeps its colours.
        if (auto* grey = b->GetGameObject().GetComponent<Engine::UI::Grayscale>()) grey->SetEnabled(false);
    }
}

void PerkButton::Validate(Engine::UI::ValidationReport& report) const {
    if (!button) report.Problem("button", "not set");
    if (!icon) report.Problem("icon", "not set");
    if (!nameText) report.Problem("nameText", "not set");
}

// ---------------------------------------------------------------------------------------------
// Perks screen

void PerksScreen::Show(std::shared_ptr<ScreenParameters> p) {
    ScreenBase::Show(p);
    parameters = TakeParameters<Parameters>(p);
    // With no parameters passed, a default set stands in: no starter perks and no Finish to run.
    if (!parameters) parameters = std::make_shared<Parameters>();
    if (Engine::UI::Label* price = refreshPriceText.Get())
        price->SetText(std::to_string(std::max(Global::GeneralParameters().RefreshPreksPrice(), 0)));
    if (ButtonUI* refresh = refreshButton.Get()) {
        refresh->Clicked.Subscribe(this, &PerksScreen::OnRefreshButtonClicked);
        // Stays hidden during the show animation; OnScreenShown decides whether it appears.
        refresh->GetGameObject().SetActive(false);
    }
    RefreshPerks();
    // Without perks there would be nothing to press, so the screen closes itself, and Finish still
    // runs through OnScreenHidden.
    if (offer.empty()) {
        Engine::Log::Warn("perks screen: no perk can be offered; the choice is skipped");
        Hide();
    }
}

void PerksScreen::RefreshPerks() {
    offer = Global::PerksManager().GeneratePerks(parameters ? parameters->StarterPerks
                                                            : std::vector<const Perks::PerkConfig*>{});
    // Starter perks serve one draw only; left in place, they would be passed to the next
    // RefreshPerks as well.
    if (parameters) parameters->StarterPerks.clear();
    ShowOffer();
}

void PerksScreen::ShowOffer() {
    // Walks the buttons rather than the offer, so spare ones are cleared and hidden: with three
    // buttons and two perks, index 2 is switched off. Perks beyond the last button are not shown.
    for (size_t i = 0; i < perkButtons.size(); ++i) {
        PerkButton* button = perkButtons[i].Get();
        if (!button) continue;
        Engine::GameObject& object = button->GetGameObject();
        // Whatever pop-in still runs ends first, so the button keeps its rest size.
        Engine::Tweens::KillTarget(&object.GetTransform());
        object.GetTransform().SetLocalScale(glm::vec3(1.0f));
        if (i >= offer.size()) {
            button->Init(nullptr);
            button->SetClickCallback({});
            object.SetActive(false);
            continue;
        }
        const Perks::PerkConfig* perk = offer[i];
        object.SetActive(true);
        button->Init(perk);
        // The callback holds the screen through a Ref but the perk as a plain pointer, so the
        // config must outlive the button's callback.
        Engine::Ref<PerksScreen> self(this);
        button->SetClickCallback([self, perk] {
            if (PerksScreen* s = self.Get()) s->SelectPerk(perk);
        });
        // SetTarget ties the pop-in to this transform, which is how KillTarget above finds it when
        // the offer changes midway.
        Extensions::ScaleAppear(object.GetTransform(), AppearDuration).SetTarget(&object.GetTransform());
    }
}

void PerksScreen::OnScreenShown() {
    ScreenBase::OnScreenShown();
    UpdateRefreshButtonState();
}

// A perk counts only if it is eligible and has a positive weight; an eligible one with weight 0
// does not. Without a bank the answer is false.
bool PerksScreen::CanDrawRandomPerk() {
    const Perks::PerkBank* bank = Global::PerkBank();
    if (!bank) return false;
    const Perks::PerksManager& perks = Global::PerksManager();
    return std::any_of(bank->Items().begin(), bank->Items().end(), [&perks](const Perks::PerkConfig& perk) {
        return perk.Weight() > 0 && perks.IsEligible(perk);
    });
}

bool PerksScreen::IsRefreshShown() const {
    const ButtonUI* refresh = refreshButton.Get();
    return refresh && refresh->GetGameObject().ActiveSelf();
}

void PerksScreen::UpdateRefreshButtonState() {
    ButtonUI* refresh = refreshButton.Get();
    if (!refresh) return;
    // A negative price counts as 0, as in the label set by Show. At a price of 10, a balance of 10
    // shows the button and 9 hides it.
    const int32_t price = std::max(Global::GeneralParameters().RefreshPreksPrice(), 0);
    const bool show =
        !IsHiding() && CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard) >= price && CanDrawRandomPerk();
    // Read before SetActive, so the pop-in plays only when the button goes from hidden to shown
    // and not on every update.
    const bool wasShown = refresh->GetGameObject().ActiveSelf();
    refresh->GetGameObject().SetActive(show);
    if (show && !wasShown)
        if (Engine::GameObject* pivot = refreshButtonPivot.Get()) {
            Engine::Tweens::KillTarget(&pivot->GetTransform());
            pivot->GetTransform().SetLocalScale(glm::vec3(1.0f));
            Extensions::ScaleAppear(pivot->GetTransform(), AppearDuration).SetTarget(&pivot->GetTransform());
        }
}

void PerksScreen::OnRefreshButtonClicked() {
    if (IsHiding()) return;
    // No value or an empty draw leaves the current offer on the buttons; only a draw with perks
    // replaces it and plays the sound.
    std::optional<std::vector<const Perks::PerkConfig*>> drawn = Global::PerksManager().TryRefreshPerks();
    if (drawn && drawn->empty()) Engine::Log::Warn("perks screen: the refresh drew no perk");
    if (drawn && !drawn->empty()) {
        offer = std::move(*drawn);
        if (parameters) parameters->StarterPerks.clear();
        ShowOffer();
        Global::GeneralParameters().PerksRefreshSound().Play();
    }
    // Runs whatever the outcome, since the balance and the perks left to draw may differ now.
    UpdateRefreshButtonState();
}

void PerksScreen::SelectPerk(const Perks::PerkConfig* perk) {
    // Once the screen is hiding, further taps are ignored, so a quick second tap cannot apply
    // another perk.
    if (IsHiding() || !perk) return;
    chosen = perk;
    Global::PerksManager().ApplyPerk(*perk);
    Hide();
    Global::GeneralParameters().PerkSelectionSound().Play();
}

void PerksScreen::OnScreenHidden() {
    ScreenBase::OnScreenHidden();
    RunFinish();
}

void PerksScreen::OnDestroy() {
    // Gone without its hide animation (all screens destroyed): the flow must still resume the game.
    RunFinish();
}

void PerksScreen::RunFinish() {
    // Without parameters Show never ran, so there is nothing to finish.
    if (finished || !parameters) return;
    // Set before the call, so a callback that destroys this screen does not come back here through
    // OnDestroy and run Finish twice. The local copy keeps the function alive meanwhile.
    finished = true;
    if (std::function<void()> finish = parameters->Finish) finish();
}

void PerksScreen::Validate(Engine::UI::ValidationReport& report) const {
    ScreenBase::Validate(report);
    // With fewer buttons than PerksCount, a full offer would have perks that ShowOffer cannot
    // place.
    if (perkButtons.size() < Perks::PerksManager::PerksCount)
        report.Problem("perkButtons", "fewer buttons than perks in an offer");
    for (size_t i = 0; i < perkButtons.size(); ++i)
        if (!perkButtons[i]) report.Problem("perkButtons", "entry " + std::to_string(i) + " not set");
    if (!refreshButton) report.Problem("refreshButton", "not set");
    if (!refreshPriceText) report.Problem("refreshPriceText", "not set");
}

} // namespace Orvane::UI
