#include "game/debug/ProfileChore.h"

#include "engine/core/Log.h"
#include "game/core/Global.h"
#include "game/debug/BotTaps.h"
#include "game/ranks/RanksManager.h"
#include "game/ranks/ui/PlayerInfoPanelUI.h"
#include "game/ranks/ui/PlayerProfilePopup.h"
#include "game/ui/UIController.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyContentPage.h"

namespace Orvane::Debug {

void ProfileChore::Begin(UI::LobbyScreen& lobby) {
    (void)lobby;
    Ranks::RanksManager& ranks = Global::RanksManager();
    int32_t number = 0;
    bool isMax = false;
    ranks.GetRank(ranks.PlayerPoints(), number, isMax);
    thisVisit = lastRank >= 0 && number > lastRank;
    lastRank = number;
    opened = false;
    picked = false;
    popupSteps = 0;
}

bool ProfileChore::Handles(const UI::ScreenBase& screen) const {
    return dynamic_cast<const UI::PlayerProfilePopup*>(&screen) != nullptr;
}

ChoreStep ProfileChore::Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) {
    (void)bot;
    if (!thisVisit) return ChoreStep::Done;
    UI::UIController* ui = Global::UIController();
    UI::ScreenBase* top = ui ? TopScreen(*ui) : nullptr;
    if (auto* popup = dynamic_cast<UI::PlayerProfilePopup*>(top)) {
        if (++popupSteps > MaxPopupSteps) {
            for (const Engine::Ref<UI::ButtonUI>& close : popup->CloseButtons())
                if (close && TapPoint(*close, point)) return ChoreStep::Tap;
            return ChoreStep::Wait;
        }
        if (!picked) {
            picked = true;
            Ranks::AvatarContentUI* newest = nullptr;
            for (const auto& ref : popup->Cards())
                if (Ranks::AvatarContentUI* card = ref.Get(); card && card->IsUnlocked() &&
                                                              !card->IsSelected() && card->Button() &&
                                                              TapPoint(*card->Button(), point))
                    newest = card;
            if (newest && TapPoint(*newest->Button(), point)) {
                Engine::Log::Info("autoplay: the profile takes the avatar of pack {} level {}",
                                  newest->Avatar().PackID, newest->Avatar().LevelIndex);
                return ChoreStep::Tap;
            }
        }
        UI::ButtonUI* apply = popup->ApplyButton();
        return apply && TapPoint(*apply, point) ? ChoreStep::Tap : ChoreStep::Wait;
    }
    // The popup has gone (applied or closed).
    if (opened) return ChoreStep::Done;
    UI::Lobby::LobbyTab* tab = lobby.ContentTab();
    if (!tab || tab->IsLocked()) return ChoreStep::Done;
    if (!tab->IsSelected()) {
        UI::ButtonUI* button = tab->Button();
        return button && TapPoint(*button, point) ? ChoreStep::Tap : ChoreStep::Done;
    }
    UI::Lobby::Pages::LobbyContentPage* page = lobby.GetContentPage();
    Ranks::PlayerInfoPanelUI* panel = page ? page->PlayerInfoPanel() : nullptr;
    if (!panel) return ChoreStep::Done;
    // A person watches the crowns count before touching anything.
    if (panel->IsAnimating()) return ChoreStep::Wait;
    UI::ButtonUI* edit = panel->EditButton();
    if (!edit || !TapPoint(*edit, point)) return ChoreStep::Done;
    opened = true;
    return ChoreStep::Tap;
}

} // namespace Orvane::Debug
