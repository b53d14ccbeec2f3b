/*
 * Decides which perks can be offered, draws the offers and records what was taken. Drawing starts
 * from the bank's perks, filters them through IsEligible, places starter perks first and fills the
 * remaining places by weight. ApplyPerk adds to the list of taken perks, which IsPerkSelected
 * counts, so each taking influences later offers until LevelCleared empties the list. Offers and
 * records are raw pointers to perk configurations, not copies.
 */
#include "game/gameplay/perks/PerksManager.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/Extensions.h"
#include "game/core/GameMode.h"
#include "game/core/Global.h"
#include "game/gameplay/Cannon.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"

#include <algorithm>

namespace Orvane::Perks {

namespace {
// The same object always matches; separate objects match only on an equal ID above 0, so two perks
// without a positive ID are not mistaken for each other.
bool SamePerk(const PerkConfig* a, const PerkConfig* b) {
    if (a == b) return true;
    return a && b && a->ID() > 0 && a->ID() == b->ID();
}
} // namespace

// The subscribed handler captures this, so it must be gone before the object is.
PerksManager::~PerksManager() {
    EventBus::LevelCleared.UnsubscribeAll(this);
}

// Repeated calls return early, which keeps the LevelCleared handler from being subscribed twice.
void PerksManager::Initialize() {
    if (initialized) return;
    initialized = true;
    bank = PerkBank::Shared();
    if (!bank) Engine::Log::Error("DataBanks/PerkBank: no perk catalogue; perk cubes offer nothing");
    EventBus::LevelCleared.Subscribe(this, [this] { Clear(); });
}

bool PerksManager::IsPerkSelected(const PerkConfig& perk) const {
    const auto taken = std::count_if(selectedPerks.begin(), selectedPerks.end(),
                                     [&perk](const PerkConfig* p) { return SamePerk(p, &perk); });
    // With a limit of 2, two takings use the perk up; with a limit of 0, it is used up from the
    // start because 0 >= 0.
    return taken >= perk.NumberOfDropsPerGame();
}

// Conditions are combined with "and", so a perk without conditions passes.
bool PerksManager::CheckConditions(const PerkConfig& perk) const {
    for (const PerkCondition& condition : perk.PerkConditions()) {
        switch (condition.type) {
        case EPerkConditionType::Level:
            // With 4 completed levels the player is on level 5: a condition of 5 passes and 6
            // fails. Widening to 64 bits before adding 1 avoids overflow.
            if (static_cast<int64_t>(Global::PlayerProgress().CompletedLevels()) + 1 < condition.level)
                return false;
            break;
        case EPerkConditionType::Health: {
            const Gameplay::Cannon* cannon = Gameplay::Cannon::Current();
            const float health = cannon ? cannon->NormalizedHealth() : 1.0f;
            // The condition is an upper bound: 0.5 passes at health 0.4 and fails at 0.6.
            if (condition.health < health) return false;
            break;
        }
        case EPerkConditionType::Mode:
            if (condition.gameMode != GameMode::Current()) return false;
            break;
        }
    }
    return true;
}

bool PerksManager::IsEligible(const PerkConfig& perk) const {
    const PerkBank* catalogue = PerkBank::Instance();
    if (catalogue && !catalogue->IsUsable(perk)) return false;
    if (!perk.PerkParameters()) return false;
    return !IsPerkSelected(perk) && CheckConditions(perk);
}

std::vector<const PerkConfig*>
PerksManager::GeneratePerks(const std::vector<const PerkConfig*>& starterPerks) const {
    std::vector<const PerkConfig*> pool;
    if (const PerkBank* catalogue = PerkBank::Instance())
        for (const PerkConfig& perk : catalogue->Items())
            if (IsEligible(perk)) pool.push_back(&perk);

    std::vector<const PerkConfig*> offer;
    // Placing a perk removes every matching entry from the pool, so the weighted draws cannot
    // repeat it.
    auto place = [&](const PerkConfig* perk) {
        offer.push_back(perk);
        std::erase_if(pool, [perk](const PerkConfig* p) { return SamePerk(p, perk); });
    };
    auto offered = [&](const PerkConfig* perk) {
        return std::any_of(offer.begin(), offer.end(),
                           [perk](const PerkConfig* p) { return SamePerk(p, perk); });
    };
    // Starter perks first; a used-up one (or one with a limit of 0) is left out, never shown empty.
    for (const PerkConfig* perk : starterPerks) {
        if (offer.size() >= PerksCount) break;
        // Starter perks are not tested against their conditions here, only for being present, not
        // used up, having an effect and not already being in the offer.
        if (!perk || IsPerkSelected(*perk) || !perk->PerkParameters() || offered(perk)) continue;
        place(perk);
    }
    // The weights are rebuilt for each draw because the pool has shrunk. With weights 2, 0, 3 the
    // sum is 5: a roll of 1 or 2 picks the first perk, 3 to 5 the third, and the second cannot be
    // drawn.
    while (offer.size() < PerksCount && !pool.empty()) {
        std::vector<int> weights;
        weights.reserve(pool.size());
        for (const PerkConfig* perk : pool)
            weights.push_back(perk->Weight());
        const size_t index = Extensions::WeightedIndex(weights);
        if (index >= pool.size()) break; // only weight-0 perks are left
        place(pool[index]);
    }
    return offer;
}

std::optional<std::vector<const PerkConfig*>> PerksManager::TryRefreshPerks() const {
    // A negative configured price counts as 0, so a refresh can never request a negative payment.
    const int32_t price = std::max(Global::GeneralParameters().RefreshPreksPrice(), 0);
    if (!CurrencyTypeExtensions::Spend(ECurrencyType::Hard, price)) return std::nullopt;
    return GeneratePerks({});
}

void PerksManager::ApplyPerk(const PerkConfig& perk) {
    if (!bank) bank = PerkBank::Shared();
    // Recorded before the effect runs and the event is raised, so PerkSelected listeners already
    // see this perk in SelectedPerks. A perk without an effect is still recorded and uses up one
    // drop.
    selectedPerks.push_back(&perk);
    if (const PerkParameters* effect = perk.PerkParameters()) effect->Apply();
    EventBus::PerkSelected.Raise();
}

} // namespace Orvane::Perks
