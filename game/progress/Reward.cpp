/*
 * Grants rewards, merges them and picks the template that shows them. Receive switches on the
 * reward type and passes the amount to the currency code, the battle pass or the rank points.
 * Experience depends on a shared receiver, so which path it takes is decided at the moment of each
 * grant.
 */
#include "game/progress/Reward.h"

#include "game/core/Global.h"
#include "game/core/Saturating.h"
#include "game/core/Statics.h"
#include "game/progress/PlayerProgress.h"

namespace Orvane::Rewards {

namespace {
// The function-local static is built on first use, so it doesn't depend on the initialization
// order of other files.
std::function<void(int32_t)>& ExperienceReceiver() {
    static std::function<void(int32_t)> receiver;
    return receiver;
}
} // namespace

void RewardExtensions::SetExperienceReceiver(std::function<void(int32_t)> receiver) {
    static bool resetRegistered = false;
    // Registers one reset callback however often the receiver is replaced; the callback clears the
    // flag too, so the next call after a reset registers again.
    if (!resetRegistered) {
        resetRegistered = true;
        Statics::OnReset([] {
            ExperienceReceiver() = {};
            resetRegistered = false;
        });
    }
    ExperienceReceiver() = std::move(receiver);
}

int32_t Reward::ConvertedAmount() const {
    if (DisableConverting || Type != ERewardType::Currency || Currency != ECurrencyType::Soft) return Amount;
    return CoinsHelper::ConvertCoins(Amount);
}

void RewardExtensions::Receive(const Reward& reward) {
    switch (reward.Type) {
    case ERewardType::Currency:
        CurrencyTypeExtensions::Add(reward.Currency, reward.ConvertedAmount());
        return;
    case ERewardType::BattlePassExperience:
        if (reward.Amount <= 0) return;
        // An empty std::function tests false, which sends the experience straight to the saved
        // record.
        if (const auto& receiver = ExperienceReceiver())
            receiver(reward.Amount);
        else
            Global::PlayerProgress().BattlePassData().AddExperience(reward.Amount);
        return;
    case ERewardType::Crown:
        Global::PlayerProgress().RanksData().AddPlayerPoints(reward.Amount);
        return;
    }
}

void RewardExtensions::Receive(std::span<const Reward> rewards) {
    for (const Reward& r : rewards)
        Receive(r);
}

std::vector<Reward> RewardExtensions::ConvertRewards(std::span<const Reward> rewards) {
    std::vector<Reward> result;
    for (const Reward& r : rewards) {
        // Soft 10, Crown 2, Soft 5 becomes Soft 15, Crown 2: the third entry is added to the first
        // copy.
        auto same = std::find_if(result.begin(), result.end(), [&](const Reward& x) { return x.IsSame(r); });
        if (same != result.end())
            same->Amount = AddSaturated(same->Amount, r.Amount);
        else
            result.push_back(r.Clone());
    }
    return result;
}

Engine::Asset<Engine::Template> RewardContentsConfig::GetRewardContentUI(const Reward& reward) const {
    for (const RewardContentPair& p : rewardsPairs)
        if (p.rewardType == reward.Type &&
            (reward.Type != ERewardType::Currency || p.currency == reward.Currency))
            return p.rewardContentUI;
    return nullptr;
}

} // namespace Orvane::Rewards
