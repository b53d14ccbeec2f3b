/*
 * Maps a count of completed levels onto the campaign list, wrapping round at its end, and looks up
 * the level builder's cube kinds by character.
 */
#include "game/gameplay/LevelsParameters.h"

#include "engine/core/Log.h"

namespace Orvane::Levels {

int LevelsParameters::LevelIndex(int32_t completedLevels) const {
    // An empty list would divide by zero below, and a negative count would give a negative index.
    // With 12 levels, 27 completed gives index 3 in cycle 2.
    if (levels.empty() || completedLevels < 0) return 0;
    return static_cast<int>(completedLevels % static_cast<int32_t>(levels.size()));
}

int LevelsParameters::Cycle(int32_t completedLevels) const {
    if (levels.empty() || completedLevels < 0) return 0;
    return static_cast<int>(completedLevels / static_cast<int32_t>(levels.size()));
}

const LevelConfig* LevelsParameters::GetLevel(int32_t completedLevels) const {
    if (levels.empty()) {
        Engine::Log::Error("{}.json: levels is empty; there is no level to play", ResourcePath());
        return nullptr;
    }
    const LevelEntry& entry = levels[static_cast<size_t>(LevelIndex(completedLevels))];
    if (!entry)
        Engine::Log::Error("{}.json: levels[{}] (\"{}\") did not load", ResourcePath(),
                           LevelIndex(completedLevels), entry.path);
    return entry.get();
}

std::string LevelsParameters::LevelPath(int32_t completedLevels) const {
    if (levels.empty()) return {};
    return levels[static_cast<size_t>(LevelIndex(completedLevels))].path;
}

const LevelEditorCube* LevelEditorParameters::Find(char symbol) const {
    // The first match wins when two kinds share a character; an empty or longer symbol never
    // matches.
    for (const LevelEditorCube& c : cubes)
        if (c.symbol.size() == 1 && c.symbol[0] == symbol) return &c;
    return nullptr;
}

} // namespace Orvane::Levels
