#pragma once
// The profile popup (template "Screens/PlayerProfilePopup"): the player's name and avatar.
//
// AvatarContentUI (a card of the avatar grid): SetAvatar(id) shows the avatar's picture; a locked one
// (RanksManager::IsAvatarUnlocked) is grey, shows its lock and does not press. SetSelectedState(v)
// marks the chosen card, which does not press either. A press raises Clicked.
//
// PlayerProfilePopup, when created: the name field holds the player's name; the grid holds one card per
// avatar of RanksManager::GetAllAvatars, the unlocked ones first (each group in its own order), the
// player's avatar chosen; the grid does not scroll until the show animation has ended. A card's press
// chooses it (the large picture follows). Apply with a name that is empty (or only spaces) shows
// wrongNameHint and stays open; the next press anywhere hides the hint. Otherwise Apply saves the name
// (trimmed of outer spaces) and the chosen avatar through the ranks manager (each raises its event)
// and hides. With no card chosen (the saved avatar is a picture the packs no longer have) the saved
// avatar is kept. Closing any other way discards the edits. The name is the player's own text: the
// field and every label that shows it read no rich text. Main thread only.
#include "engine/scene/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "game/core/Event.h"
#include "game/progress/RanksData.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ScreenBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Ranks {

class AvatarContentUI : public Engine::Component {
    ENGINE_COMPONENT(AvatarContentUI)
public:
    static void Describe(Engine::Fields<AvatarContentUI>& f) {
        f.Field("button", &AvatarContentUI::button)
            .Field("icon", &AvatarContentUI::icon)
            .Field("grayscales", &AvatarContentUI::grayscales)
            .Field("selectedState", &AvatarContentUI::selectedState)
            .Field("lockedState", &AvatarContentUI::lockedState)
            .Field("background", &AvatarContentUI::background);
    }

    /// The card was pressed.
    Event<> Clicked;

    const AvatarID& Avatar() const { return avatar; }
    bool IsUnlocked() const { return unlocked; }
    bool IsSelected() const { return selected; }
    UI::ButtonUI* Button() const { return button.Get(); }

    /// Shows an avatar: its picture, and grey with a lock when it is locked.
    void SetAvatar(const AvatarID& id);
    /// Marks the card as the chosen one (it then does not press).
    void SetSelectedState(bool value);

    void Awake() override;

private:
    void UpdateInteractable();

    Engine::Ref<UI::ButtonUI> button;
    Engine::Ref<Engine::UI::Image> icon;
    std::vector<Engine::Ref<Engine::UI::Grayscale>> grayscales;
    Engine::Ref<Engine::GameObject> selectedState;
    Engine::Ref<Engine::GameObject> lockedState;
    Engine::Ref<Engine::GameObject> background;
    AvatarID avatar;
    bool unlocked = true;
    bool selected = false;
};

/// The avatars in the grid's order: the unlocked ones first, each group in the given order.
std::vector<AvatarID> OrderAvatarsForProfile(std::vector<AvatarID> avatars);
/// The name Apply saves: the text without outer spaces; nothing when that leaves it empty.
std::optional<std::string> NameToApply(std::string_view text);

} // namespace Orvane::Ranks

namespace Orvane::UI {

class PlayerProfilePopup : public PopupBase {
    ENGINE_COMPONENT(PlayerProfilePopup)
public:
    static void Describe(Engine::Fields<PlayerProfilePopup>& f) {
        f.Base<PopupBase>()
            .Field("avatar", &PlayerProfilePopup::avatar)
            .Field("playerNameTextField", &PlayerProfilePopup::playerNameTextField)
            .Field("scrollView", &PlayerProfilePopup::scrollView)
            .Field("avatarsRoot", &PlayerProfilePopup::avatarsRoot)
            .Field("avatarCardPrefab", &PlayerProfilePopup::avatarCardPrefab)
            .Field("applyButton", &PlayerProfilePopup::applyButton)
            .Field("wrongNameHint", &PlayerProfilePopup::wrongNameHint);
    }

    /// Makes one card per avatar (unlocked first) and chooses the player's.
    void FillAvatars();
    /// Chooses a card: the previous one is let go, the large picture shows the card's avatar.
    void ChangeAvatar(Ranks::AvatarContentUI* card);
    /// Saves the name and the chosen avatar and hides; an empty name shows the hint instead.
    void OnApplyButtonClicked();

    const std::vector<Engine::Ref<Ranks::AvatarContentUI>>& Cards() const { return cards; }
    Ranks::AvatarContentUI* SelectedAvatar() const { return selectedAvatar.Get(); }
    Engine::UI::InputField* NameField() const { return playerNameTextField.Get(); }
    ButtonUI* ApplyButton() const { return applyButton.Get(); }
    Engine::UI::ScrollRect* ScrollView() const { return scrollView.Get(); }
    bool IsWrongNameHintShown() const;

    void Awake() override;
    void Update() override;
    void OnScreenShown() override;
    void Validate(Engine::UI::ValidationReport& report) const override;

private:
    Engine::Ref<Engine::UI::Image> avatar;
    Engine::Ref<Engine::UI::InputField> playerNameTextField;
    Engine::Ref<Engine::UI::ScrollRect> scrollView;
    Engine::Ref<Engine::Transform> avatarsRoot;
    Engine::Asset<Engine::Template> avatarCardPrefab;
    Engine::Ref<ButtonUI> applyButton;
    Engine::Ref<Engine::GameObject> wrongNameHint;

    std::vector<Engine::Ref<Ranks::AvatarContentUI>> cards;
    Engine::Ref<Ranks::AvatarContentUI> selectedAvatar;
    int64_t hintShownFrame = -1;
};

} // namespace Orvane::UI
