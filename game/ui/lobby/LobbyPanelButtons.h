#pragma once
// The buttons of the battle page's side panels and the systems behind them.
//
// The left panel holds the daily rewards, achievements and daily quests buttons, the right one the
// battle pass button. The buttons are in the battle page's template; a system that exists says what its
// button does by setting its entry at start-up, in its own step of EnterPoint's table (the driver
// knows both the system and the lobby):
//     Lobby::LobbyPanelButtons::Set(Lobby::ELobbyPanelButton::DailyQuests,
//                                   {[] { return Global::DailyQuestsManager().IsAvailable(); },
//                                    [] { Global::DailyQuestsManager().ShowPopup(true); }});
// A button shows exactly while its entry says it is available (a button without an entry never
// shows); a panel shows while any of its buttons does. A click runs the entry's Open. The battle page
// asks again each time it is shown and, for the battle pass, when a season starts or ends.
// The entries are dropped with the game's statics. Main thread only.
#include <functional>

namespace Orvane::UI::Lobby {

enum class ELobbyPanelButton { DailyRewards, Achievements, DailyQuests, BattlePass };

/// What one panel button does.
struct LobbyPanelButton {
    /// Whether the button shows now.
    std::function<bool()> IsAvailable;
    /// What a press does (shows the system's popup).
    std::function<void()> Open;
};

class LobbyPanelButtons {
public:
    /// Sets (or replaces) the entry of a button.
    static void Set(ELobbyPanelButton button, LobbyPanelButton entry);
    /// Whether the button has an entry that says it is available.
    static bool IsAvailable(ELobbyPanelButton button);
    /// Runs the button's Open; false when it has none.
    static bool Open(ELobbyPanelButton button);
};

} // namespace Orvane::UI::Lobby
