#include "game/debug/PlayLevelChore.h"

#include "game/debug/AutoplayBot.h"
#include "game/debug/BotTaps.h"
#include "game/ui/lobby/LobbyScreen.h"
#include "game/ui/lobby/pages/LobbyBattlePage.h"

namespace Orvane::Debug {

ChoreStep PlayLevelChore::Next(AutoplayBot& bot, UI::LobbyScreen& lobby, glm::vec2& point) {
    if (bot.HasPlayedEnough()) {
        bot.Stop();
        return ChoreStep::Wait;
    }
    UI::Lobby::LobbyTab* battle = lobby.BattleTab();
    if (battle && !battle->IsSelected()) {
        UI::ButtonUI* tab = battle->Button();
        return tab && TapPoint(*tab, point) ? ChoreStep::Tap : ChoreStep::Wait;
    }
    const UI::Lobby::Pages::LobbyBattlePage* page = lobby.BattlePage();
    UI::ButtonUI* start = page ? page->StartButton() : nullptr;
    return start && TapPoint(*start, point) ? ChoreStep::Tap : ChoreStep::Wait;
}

} // namespace Orvane::Debug
