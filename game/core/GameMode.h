#pragma once
// Which kind of level the game is playing: the campaign (Main) or a picture level of a content pack
// (Content).
//
// The content manager switches to Content when it starts a picture level and back to Main when that
// level is cleared; until content packs exist the game is always in Main. The perk conditions, the
// starter perks and the coin count read it. Main thread only.
#include "game/core/SharedEnums.h"
#include "game/core/Statics.h"

namespace Orvane {

class GameMode {
public:
    /// The mode now.
    static EGameMode Current() { return current; }
    /// True while a picture level is played.
    static bool IsContentMode() { return current == EGameMode::Content; }
    /// Switches the mode.
    static void Set(EGameMode mode) {
        if (!resetRegistered) {
            resetRegistered = true;
            Statics::OnReset([] {
                current = EGameMode::Main;
                resetRegistered = false;
            });
        }
        current = mode;
    }

private:
    static inline EGameMode current = EGameMode::Main;
    static inline bool resetRegistered = false;
};

} // namespace Orvane
