#pragma once
// The perk choice and the perk button.
//
// PerksScreen (template "Screens/PerksScreen") is shown by the level flow with the game paused
// (BattleScreens::ShowPerksScreen): Parameters.StarterPerks go first in the offer, Finish runs once the
// player has chosen and the screen has hidden (the flow resumes the game there).
//   - The offer is PerksManager::GeneratePerks(starters): up to three perks. Button i shows perk i; a
//     button without a perk (a short offer) is hidden, never shown empty. Every shown button pops in
//     (0.25 s, OutBack, unscaled). After the first offer the starter perks are forgotten, so a refresh
//     draws random perks only.
//   - The refresh button (under refreshButtonPivot, with the price in refreshPriceText) shows from the end
//     of the show animation while the player has at least GeneralParameters.refreshPreksPrice gems and
//     the bank still has a perk to draw at random; it pops in when it appears. A press pays through
//     PerksManager::TryRefreshPerks: paid, the new offer is drawn and shown; refused, nothing is drawn or
//     spent and the button state is brought up to date.
//   - A press on a perk applies it (PerksManager::ApplyPerk) and hides the screen; a hiding screen takes
//     no more choices. An offer with no perk at all cannot be answered: the screen then hides itself at
//     once (logged), so the game never stays paused behind it. Finish also runs when the screen is
//     destroyed before its hide animation has ended (the scene was left): it runs exactly once.
//
// PerkButton shows one perk (its icon sprite and its localized title with the effect's numbers) and runs
// its click callback on a click; Disable turns it into a read-only entry (the pause screen's list).
// Template of a single entry for lists: "UI/Templates/PerkChip". Main thread only.
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/perks/PerkConfig.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <functional>
#include <vector>

namespace Orvane::UI {

class PerkButton : public Engine::Component, public Engine::UI::IValidatable {
    ENGINE_COMPONENT(PerkButton)
public:
    static void Describe(Engine::Fields<PerkButton>& f) {
        f.Field("button", &PerkButton::button)
            .Field("icon", &PerkButton::icon)
            .Field("nameText", &PerkButton::nameText);
    }

    /// Shows the perk (nullptr clears the entry).
    void Init(const Perks::PerkConfig* perk);
    /// The click runs `callback`.
    void SetClickCallback(std::function<void()> callback) { clickCallback = std::move(callback); }
    /// The entry stops taking clicks.
    void Disable();
    const Perks::PerkConfig* PerkConfig() const { return perkConfig; }
    ButtonUI* Button() const { return button.Get(); }
    Engine::UI::Label* NameText() const { return nameText.Get(); }
    Engine::UI::Image* Icon() const { return icon.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnClicked();

    Engine::Ref<ButtonUI> button;
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Label> nameText;
    const Perks::PerkConfig* perkConfig = nullptr;
    std::function<void()> clickCallback;
};

class PerksScreen : public ScreenBase {
    ENGINE_COMPONENT(PerksScreen)
public:
    /// Seconds of a button's pop-in.
    static constexpr float AppearDuration = 0.25f;

    struct Parameters : ScreenParameters {
        /// First in the offer, in order.
        std::vector<const Perks::PerkConfig*> StarterPerks;
        /// Run once after the choice, when the screen has hidden.
        std::function<void()> Finish;
    };

    static void Describe(Engine::Fields<PerksScreen>& f) {
        f.Field("perkButtons", &PerksScreen::perkButtons)
            .Field("refreshButton", &PerksScreen::refreshButton)
            .Field("refreshButtonPivot", &PerksScreen::refreshButtonPivot)
            .Field("refreshPriceText", &PerksScreen::refreshPriceText);
    }

    /// The perks offered now, in button order.
    const std::vector<const Perks::PerkConfig*>& Offer() const { return offer; }
    const std::vector<Engine::Ref<PerkButton>>& PerkButtons() const { return perkButtons; }
    ButtonUI* RefreshButton() const { return refreshButton.Get(); }
    /// Whether the refresh button is shown.
    bool IsRefreshShown() const;
    /// The perk chosen on this screen (nullptr before the choice).
    const Perks::PerkConfig* ChosenPerk() const { return chosen; }

    /// Draws a new offer (the starter perks first, the first time) and shows it on the buttons.
    void RefreshPerks();
    /// Takes the perk and hides the screen (ignored once hiding).
    void SelectPerk(const Perks::PerkConfig* perk);
    /// Shows the refresh button exactly while a refresh can be paid and can draw something.
    void UpdateRefreshButtonState();

    void Show(std::shared_ptr<ScreenParameters> parameters) override;
    void OnScreenShown() override;
    void OnScreenHidden() override;
    void OnDestroy() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    void OnRefreshButtonClicked();
    void RunFinish();
    void ShowOffer();
    static bool CanDrawRandomPerk();

    std::vector<Engine::Ref<PerkButton>> perkButtons;
    Engine::Ref<ButtonUI> refreshButton;
    Engine::Ref<Engine::GameObject> refreshButtonPivot;
    Engine::Ref<Engine::UI::Label> refreshPriceText;

    std::shared_ptr<Parameters> parameters;
    std::vector<const Perks::PerkConfig*> offer;
    const Perks::PerkConfig* chosen = nullptr;
    bool finished = false;
};

} // namespace Orvane::UI
