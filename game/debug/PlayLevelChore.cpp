#include "game/debug/PlayLevelChore.h"

#include "engine/core/Log.h"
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
    if (!start || !TapPoint(*start, point)) return ChoreStep::Wait;
    // Said apart from the tab tap before it, so a run's log shows one start per level played.
    Engine::Log::Info("autoplay: lobby chore \"play level\" presses start");
    return ChoreStep::Tap;
}

} // namespace Orvane::Debug
