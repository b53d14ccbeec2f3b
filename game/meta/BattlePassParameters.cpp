/*
 * Looks up season designs by id or by position and repairs loaded battle pass parameters. Validate
 * replaces values the season clock and the prices cannot work with and drops missing designs,
 * while problems that still leave a usable ladder are only logged. It should run before designs
 * are taken by position, because that lookup expects no empty entries. A season reference resolves
 * its id through the shared parameters and remembers the design it found.
 */
#include "game/meta/BattlePassParameters.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <unordered_set>

namespace Orvane::BattlePass {

// The first match wins when ids repeat. Empty entries are skipped, so this lookup also works on a
// list that has not been validated.
const BattlePassSeasonConfig* BattlePassParameters::GetSeasonConfig(int32_t id) const {
    for (const auto& config : seasonConfigs)
        if (config && config->ID() == id) return config.get();
    return nullptr;
}

const BattlePassSeasonConfig& BattlePassParameters::GetSeasonConfigAt(int32_t seasonIndex) const {
    if (seasonConfigs.empty()) {
        // Static, so the returned reference stays valid after the call.
        static const BattlePassSeasonConfig builtIn{};
        return builtIn;
    }
    const auto count = static_cast<int64_t>(seasonConfigs.size());
    // A negative count (a hand-edited save) still lands on a design.
    const int64_t at = ((static_cast<int64_t>(seasonIndex) % count) + count) % count;
    return *seasonConfigs[static_cast<size_t>(at)];
}

void BattlePassParameters::Validate(std::string_view file) {
    if (seasonDuration < 1) {
        Engine::Log::Warn("{}: /seasonDuration: {} s is not a season; using {} s", file, seasonDuration,
                          DefaultSeasonDuration);
        seasonDuration = DefaultSeasonDuration;
    }
    if (intervalBetweenSeasons < 0) {
        Engine::Log::Warn("{}: /intervalBetweenSeasons: {} s is negative; using 0", file,
                          intervalBetweenSeasons);
        // Zero itself is allowed: the next season is then due at the same moment the old one ends.
        intervalBetweenSeasons = 0;
    }
    if (experienceRewardPerCube < 0) {
        Engine::Log::Warn("{}: /experienceRewardPerCube: {} is negative; using 0", file,
                          experienceRewardPerCube);
        experienceRewardPerCube = 0;
    }

    // A design the loader could not find has been reported by it; the list goes on without it.
    const size_t before = seasonConfigs.size();
    // The designs behind a removed entry move up, so they come one season earlier. The loop below
    // and GetSeasonConfigAt dereference entries without a check and rely on this.
    std::erase_if(seasonConfigs, [](const auto& config) { return config == nullptr; });
    if (seasonConfigs.size() != before)
        Engine::Log::Warn("{}: /seasonConfigs: {} of {} season designs are missing and left out", file,
                          before - seasonConfigs.size(), before);
    if (seasonConfigs.empty())
        Engine::Log::Error("{}: /seasonConfigs: no season design; seasons run with the built-in one", file);
    // A design with a repeated id stays in the list, since GetSeasonConfigAt still reaches it by
    // position.
    std::unordered_set<int32_t> ids;
    for (size_t i = 0; i < seasonConfigs.size(); ++i)
        if (!ids.insert(seasonConfigs[i]->ID()).second)
            Engine::Log::Warn("{}: /seasonConfigs/{}: id {} is used by an earlier design; a lookup by id "
                              "never finds this one",
                              file, i, seasonConfigs[i]->ID());

    if (stages.size() < 2)
        Engine::Log::Warn("{}: /stages: {} stage(s); the ladder needs at least two to climb", file,
                          stages.size());
    for (size_t i = 0; i < stages.size(); ++i) {
        BattlePassStage& stage = stages[i];
        // Only reported, the values stay. With requirements 0, 100, 100, reaching 100 experience
        // lifts the level from 1 straight to 3.
        if (i > 0 && stage.RequiredExperience <= stages[i - 1].RequiredExperience)
            Engine::Log::Warn("{}: /stages/{}/RequiredExperience: {} does not rise above the stage "
                              "before ({}); this stage is reached with it",
                              file, i, stage.RequiredExperience, stages[i - 1].RequiredExperience);
        if (stage.UnlockPrice < 0) {
            Engine::Log::Warn("{}: /stages/{}/UnlockPrice: {} is negative; using 0", file, i,
                              stage.UnlockPrice);
            // Keeps the price that GetStagePrice derives from this value from going below 0.
            stage.UnlockPrice = 0;
        }
    }
}

// The remembered design is used only while its id still matches, so a changed id leads to a new
// search. A failed search leaves nullptr, and the next call tries again.
const BattlePassSeasonConfig* BattlePassSeasonID::Item() const {
    if (item && item->ID() == id) return item;
    cachedParameters = BattlePassParameters::Shared();
    item = cachedParameters ? cachedParameters->GetSeasonConfig(id) : nullptr;
    return item;
}

} // namespace Orvane::BattlePass
