/*
 * Lets the player edit the name and pick an avatar, and saves both only when the apply button is
 * clicked. Awake loads the saved values and FillAvatars makes one card per avatar; a card relays
 * its button's click to ChangeAvatar, which moves the selection and the large picture.
 * `selectedAvatar` carries the choice to OnApplyButtonClicked, which passes it with the trimmed
 * name to RanksManager and hides the popup.
 */
#include "game/ranks/ui/PlayerProfilePopup.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "game/core/Global.h"
#include "game/ranks/RanksManager.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Orvane::Ranks::AvatarContentUI);
ENGINE_REGISTER_COMPONENT(Orvane::UI::PlayerProfilePopup);

namespace Orvane::Ranks {

namespace {
void SetVisible(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(value);
}
} // namespace

// Puts unlocked avatars first and keeps the order within both groups, which a plain partition
// would not promise: unlocked A, locked B, unlocked C becomes A, C, B.
std::vector<AvatarID> OrderAvatarsForProfile(std::vector<AvatarID> avatars) {
    const RanksManager& ranks = Global::RanksManager();
    std::stable_partition(avatars.begin(), avatars.end(),
                          [&](const AvatarID& a) { return ranks.IsAvatarUnlocked(a); });
    return avatars;
}

// Strips spaces from both ends and keeps those inside: "  Ann Lee " has its first letter at 2 and
// its last at 8, so 7 characters are taken, "Ann Lee". Empty or all-space text gives nullopt.
// Other whitespace, such as a tab, is not stripped.
std::optional<std::string> NameToApply(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

void AvatarContentUI::Awake() {
    if (UI::ButtonUI* b = button.Get()) b->Clicked.Subscribe(this, [this] { Clicked.Raise(); });
}

void AvatarContentUI::SetAvatar(const AvatarID& id) {
    avatar = id;
    const RanksManager& ranks = Global::RanksManager();
    if (Engine::UI::Image* i = icon.Get()) i->SetSprite(ranks.GetAvatarSprite(id));
    unlocked = ranks.IsAvatarUnlocked(id);
    for (const Engine::Ref<Engine::UI::Grayscale>& g : grayscales)
        if (Engine::UI::Grayscale* grey = g.Get()) grey->SetEnabled(!unlocked);
    SetVisible(lockedState, !unlocked);
    UpdateInteractable();
}

void AvatarContentUI::SetSelectedState(bool value) {
    selected = value;
    SetVisible(selectedState, value);
    SetVisible(background, !value);
    UpdateInteractable();
}

// Called from both setters because it needs both flags: a locked card stays off, and an unlocked
// one is off only while it is selected.
void AvatarContentUI::UpdateInteractable() {
    if (UI::ButtonUI* b = button.Get()) b->SetInteractable(unlocked && !selected);
}

} // namespace Orvane::Ranks

namespace Orvane::UI {

using Ranks::SetVisible;

void PlayerProfilePopup::Awake() {
    PopupBase::Awake();
    if (ButtonUI* b = applyButton.Get())
        b->Clicked.Subscribe(this, &PlayerProfilePopup::OnApplyButtonClicked);
    Ranks::RanksManager& ranks = Global::RanksManager();
    if (Engine::UI::InputField* field = playerNameTextField.Get())
        field->SetTextWithoutNotify(ranks.PlayerName());
    // The large picture shows the saved avatar until a card is chosen (the default one for a gone pack).
    if (Engine::UI::Image* image = avatar.Get())
        image->SetSprite(ranks.GetAvatarSprite(ranks.PlayerAvatar()));
    SetVisible(wrongNameHint, false);
    // No scrolling while the popup animates in.
    if (Engine::UI::ScrollRect* scroll = scrollView.Get()) scroll->SetEnabled(false);
    FillAvatars();
}

void PlayerProfilePopup::OnScreenShown() {
    PopupBase::OnScreenShown();
    if (Engine::UI::ScrollRect* scroll = scrollView.Get()) scroll->SetEnabled(true);
}

// If the hint appears in frame 500, a press in frame 500 leaves it up and the next one, from frame
// 501 on, hides it.
void PlayerProfilePopup::Update() {
    // A press and its release in one frame (a quick tap) must not hide the hint that press showed.
    if (Engine::Input::GetPointerDown() && Engine::Time::FrameCount() != hintShownFrame)
        SetVisible(wrongNameHint, false);
}

void PlayerProfilePopup::FillAvatars() {
    if (!avatarCardPrefab || !avatarsRoot) return;
    Ranks::RanksManager& ranks = Global::RanksManager();
    const Ranks::AvatarID current = ranks.PlayerAvatar();
    for (const Ranks::AvatarID& id : Ranks::OrderAvatarsForProfile(ranks.GetAllAvatars())) {
        Engine::GameObject* object = Engine::Instantiate(avatarCardPrefab, avatarsRoot.Get());
        Ranks::AvatarContentUI* card = object ? object->GetComponent<Ranks::AvatarContentUI>() : nullptr;
        // The cards share one template, so the first failure would repeat for the rest; the loop
        // ends after removing the odd object.
        if (!card) {
            Engine::Log::Error("{}: the avatar card template has no AvatarContentUI",
                               avatarCardPrefab->File());
            if (object) Engine::Destroy(object);
            return;
        }
        card->SetAvatar(id);
        card->SetSelectedState(false);
        // Must follow SetSelectedState(false), which would undo the selection. If no listed avatar
        // equals the saved one, selectedAvatar stays empty.
        if (id == current) ChangeAvatar(card);
        Engine::Ref<Ranks::AvatarContentUI> ref(card);
        // The handler holds a Ref, not the raw pointer, so a click on a card that is gone does
        // nothing.
        card->Clicked.Subscribe(this, [this, ref] {
            if (Ranks::AvatarContentUI* c = ref.Get()) ChangeAvatar(c);
        });
        cards.emplace_back(card);
    }
}

// Clears the previous card only if it is a different one. Nothing is saved here.
void PlayerProfilePopup::ChangeAvatar(Ranks::AvatarContentUI* card) {
    if (!card) return;
    if (Ranks::AvatarContentUI* previous = selectedAvatar.Get(); previous && previous != card)
        previous->SetSelectedState(false);
    if (Engine::UI::Image* image = avatar.Get())
        image->SetSprite(Global::RanksManager().GetAvatarSprite(card->Avatar()));
    selectedAvatar = card;
    card->SetSelectedState(true);
}

void PlayerProfilePopup::OnApplyButtonClicked() {
    if (IsHiding()) return;
    Engine::UI::InputField* field = playerNameTextField.Get();
    // A missing field counts as empty text and leads to the hint. NameToApply returns its own
    // string, so the result does not depend on the temporary.
    const std::optional<std::string> name = Ranks::NameToApply(field ? field->GetText() : std::string());
    if (!name) {
        SetVisible(wrongNameHint, true);
        hintShownFrame = Engine::Time::FrameCount();
        return;
    }
    Ranks::RanksManager& ranks = Global::RanksManager();
    // Reached only with a usable name, so a rejected name leaves the saved avatar unchanged too.
    ranks.SetPlayerName(*name);
    // No card chosen: the saved avatar's picture is gone from the packs, and it stays as it is.
    if (const Ranks::AvatarContentUI* card = selectedAvatar.Get()) ranks.SetPlayerAvatar(card->Avatar());
    Hide();
}

bool PlayerProfilePopup::IsWrongNameHintShown() const {
    const Engine::GameObject* hint = wrongNameHint.Get();
    return hint && hint->ActiveSelf();
}

void PlayerProfilePopup::Validate(Engine::UI::ValidationReport& report) const {
    PopupBase::Validate(report);
    if (!avatar) report.Problem("avatar", "not set");
    if (!playerNameTextField) report.Problem("playerNameTextField", "not set; the name cannot be edited");
    if (!scrollView) report.Problem("scrollView", "not set");
    if (!avatarsRoot) report.Problem("avatarsRoot", "not set; no avatar is listed");
    if (!avatarCardPrefab) report.Problem("avatarCardPrefab", "not set; no avatar is listed");
    if (!applyButton) report.Problem("applyButton", "not set; nothing can be saved");
    if (!wrongNameHint) report.Problem("wrongNameHint", "not set");
}

} // namespace Orvane::UI
