#pragma once
// The game's side of a screenshot run: every static and listener dropped before the player's progress
// is stored and after the app is gone, a returning player's progress stored, and waiting for the
// lobby to come up with nothing over it.
#include "support/Screenshots.h"

#include <filesystem>
#include <functional>

namespace Orvane::Progress {
class PlayerProgress;
} // namespace Orvane::Progress

namespace Testing {

/// Stores in `dir` a player past the first level and the guided tutorials (so none holds the lobby),
/// given the rest by `fill`, who has taken today's daily reward (so the calendar stays shut); every
/// static and listener is dropped again afterwards.
void StoreReturningPlayer(const std::filesystem::path& dir,
                          const std::function<void(Orvane::Progress::PlayerProgress&)>& fill);

/// What the lobby screenshots start from: level 10 to play (nine completed), 12,480 coins, 45 gems and
/// every system announced.
void LevelTenWithEverySystem(Orvane::Progress::PlayerProgress& progress);

/// A ShotRun of the game's start-up (see ShotRun), between clean game statics.
class GameShotRun : public ShotRun {
public:
    GameShotRun(std::string_view folder, int width, int height, std::string language = "English",
                bool languageInName = true);
    ~GameShotRun();
    GameShotRun(const GameShotRun&) = delete;
    GameShotRun& operator=(const GameShotRun&) = delete;

    /// Runs frames until the lobby is shown with no loading screen over it (600 at most), then until
    /// it is the active screen with nothing queued for it (240 at most); whether both came.
    bool WaitForIdleLobby();
};

} // namespace Testing
