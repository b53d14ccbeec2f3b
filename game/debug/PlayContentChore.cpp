/*
 * Leads the bot to a picture level one tap per call: the content tab, a pack, then a level. Begin
 * decides whether this visit takes part, so it comes before Next. Next reads the current view from
 * the page instead of remembering it, so a tap that changed nothing is tried again.
 */
#include "game/debug/PlayContentChore.h"

#include "game/content/ContentManager.h"
#include "game/core/Global.h"
#include "game/debug/AutoplayBot.h"
#include "game/debug/BotTaps.h"
#include "game/ui/content/ContentEntries.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyContentPage.h"

namespace Orvane::Debug {

void PlayContentChore::Begin(UI::LobbyScreen& lobby) {
    const UI::Lobby::LobbyTab* tab = lobby.ContentTab();
    thisVisit = false;
    if (!tab || tab->IsLocked()) return;
    // Counts just the lobbies where the tab is unlocked, starting with the first: if PlayEvery
    // were 3, visits 0, 3 and 6 would play.
    thisVisit = openVisits % PlayEvery == 0;
    ++openVisits;
}

ChoreStep PlayContentChore::Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) {
    if (!thisVisit || bot.HasPlayedEnough()) return ChoreStep::Done;
    UI::Lobby::LobbyTab* tab = lobby.ContentTab();
    if (!tab || tab->IsLocked()) return ChoreStep::Done;
    if (!tab->IsSelected()) {
        UI::ButtonUI* button = tab->Button();
        return button && TapPoint(*button, point) ? ChoreStep::Tap : ChoreStep::Wait;
    }
    UI::Lobby::Pages::LobbyContentPage* page = lobby.GetContentPage();
    if (!page) return ChoreStep::Done;
    Content::ContentManager& content = Global::ContentManager();

    if (page->IsLevelsViewShown()) {
        Content::ContentLevelUI* pick = nullptr;
        for (const auto& ref : page->SpawnedLevels()) {
            Content::ContentLevelUI* level = ref.Get();
            if (!level || !level->IsAvailable()) continue;
            // The first available level is the fallback, replayed when all available ones are
            // completed. An uncompleted one replaces it and ends the search.
            if (!pick) pick = level;
            if (!level->IsCompleted()) {
                pick = level;
                break;
            }
        }
        UI::ButtonUI* button = pick ? pick->Button() : nullptr;
        if (!button) return ChoreStep::Done;
        return TapPoint(*button, point) ? ChoreStep::Tap : ChoreStep::Wait;
    }

    // One pass keeps the first pack of each kind; `affordable` is a locked pack whose purchase
    // button can be pressed.
    Content::ContentPackUI* open = nullptr;
    Content::ContentPackUI* unfinished = nullptr;
    Content::ContentPackUI* affordable = nullptr;
    for (const auto& ref : page->SpawnedPacks()) {
        Content::ContentPackUI* pack = ref.Get();
        if (!pack) continue;
        if (content.IsContentPackUnlocked(pack->PackID())) {
            if (!open) open = pack;
            if (!unfinished && !content.IsPackCompleted(pack->PackID())) unfinished = pack;
        } else if (!affordable && pack->PurchaseButton() && pack->PurchaseButton()->IsInteractable()) {
            affordable = pack;
        }
    }
    // Buys when no unlocked pack is left to finish. Once the purchase unlocks the pack, a later
    // call finds it as `unfinished` and opens it. With nothing to buy, the first unlocked pack is
    // played again.
    if (!unfinished && affordable)
        return TapPoint(*affordable->PurchaseButton(), point) ? ChoreStep::Tap : ChoreStep::Wait;
    Content::ContentPackUI* pick = unfinished ? unfinished : open;
    UI::ButtonUI* button = pick ? pick->Button() : nullptr;
    if (!button) return ChoreStep::Done;
    return TapPoint(*button, point) ? ChoreStep::Tap : ChoreStep::Wait;
}

} // namespace Orvane::Debug
