/*
 * Keeps one pair of callbacks per panel button in a function-local static table shared by the
 * three methods: Set fills it, IsAvailable and Open read it.
 */
#include "game/ui/lobby/LobbyPanelButtons.h"

#include "game/core/Statics.h"

#include <array>

namespace Orvane::UI::Lobby {

namespace {
// Must match the number of ELobbyPanelButton values; with a smaller count the modulo in Entry
// would make two buttons share one entry.
constexpr size_t ButtonCount = 4;
std::array<LobbyPanelButton, ButtonCount>& Entries() {
    static std::array<LobbyPanelButton, ButtonCount> entries;
    return entries;
}
bool& ResetRegistered() {
    static bool registered = false;
    return registered;
}
LobbyPanelButton& Entry(ELobbyPanelButton button) {
    return Entries()[static_cast<size_t>(button) % ButtonCount];
}
} // namespace

void LobbyPanelButtons::Set(ELobbyPanelButton button, LobbyPanelButton entry) {
    // One registration covers every later Set; the reset clears the flag, so the next Set
    // registers again.
    if (!ResetRegistered()) {
        ResetRegistered() = true;
        Statics::OnReset([] {
            Entries() = {};
            ResetRegistered() = false;
        });
    }
    Entry(button) = std::move(entry);
}

bool LobbyPanelButtons::IsAvailable(ELobbyPanelButton button) {
    const LobbyPanelButton& entry = Entry(button);
    return entry.IsAvailable && entry.IsAvailable();
}

bool LobbyPanelButtons::Open(ELobbyPanelButton button) {
    const LobbyPanelButton& entry = Entry(button);
    if (!entry.Open) return false;
    entry.Open();
    return true;
}

} // namespace Orvane::UI::Lobby
