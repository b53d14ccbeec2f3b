#pragma once
// Rewards: what the player gets (a currency, battle-pass experience or crowns) and how much.
//
// Granting (RewardExtensions::Receive) goes through the saved records: currency through the player's
// ledger (change event, save), experience through the battle pass's own entry point once it has set
// one (SetExperienceReceiver: it also announces the stages passed), else straight to
// BattlePassData::AddExperience (raises BattlePassSeasonExperienceChanged, saves); nothing for 0 or
// less either way; crowns through
// RanksData::AddPlayerPoints (saves). Only soft currency is scaled with the player's progress, and not
// when DisableConverting is set. Merging (ConvertRewards) sums rewards of the same kind into copies, in
// the order of each kind's first reward, and never changes its input: configured rewards pay the same
// at every claim. Amounts saturate at the 32-bit limits.
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "game/core/StaticConfigAsset.h"
#include "game/progress/Currencies.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Orvane::Rewards {

enum class ERewardType : int32_t {
    Currency = 0,
    BattlePassExperience = 1,
    Crown = 2,
};

/// What a store product grants: its reward list, or the premium battle pass.
enum class EIAPRewardType : int32_t {
    Reward = 0,
    BattlePass = 1,
};

struct Reward {
    ERewardType Type = ERewardType::Currency;
    ECurrencyType Currency = ECurrencyType::Soft;
    int32_t Amount = 0;
    /// Set by code only (level results): a soft amount is granted unscaled.
    bool DisableConverting = false;

    /// The amount granted: soft currency scaled by CoinsHelper unless DisableConverting; else Amount.
    int32_t ConvertedAmount() const;
    /// True for currency rewards.
    bool HasAmount() const { return Type == ERewardType::Currency; }
    /// Same type, and for currency the same currency (amounts are not compared).
    bool IsSame(const Reward& other) const {
        return Type == other.Type && (Type != ERewardType::Currency || Currency == other.Currency);
    }
    Reward Clone() const { return *this; }

    static void Describe(Engine::Fields<Reward>& f) {
        f.Field("Type", &Reward::Type)
            .Field("Currency", &Reward::Currency)
            .Field("Amount", &Reward::Amount)
            .Field("DisableConverting", &Reward::DisableConverting);
    }
};

class RewardExtensions {
public:
    /// Grants one reward by its type; unknown types grant nothing.
    static void Receive(const Reward& reward);
    /// Grants each reward in order.
    static void Receive(std::span<const Reward> rewards);
    /// One reward per kind with the summed amount, in order of first appearance; the input is unchanged.
    static std::vector<Reward> ConvertRewards(std::span<const Reward> rewards);
    /// Where experience rewards go (the battle pass sets it when it starts; cleared with the statics).
    static void SetExperienceReceiver(std::function<void(int32_t)> receiver);
};

/// One row of the reward-display table: rewards of this type (and currency) show with this template.
struct RewardContentPair {
    ERewardType rewardType = ERewardType::Currency;
    ECurrencyType currency = ECurrencyType::Soft;
    Engine::Asset<Engine::Template> rewardContentUI;

    static void Describe(Engine::Fields<RewardContentPair>& f) {
        f.Field("rewardType", &RewardContentPair::rewardType)
            .Field("currency", &RewardContentPair::currency)
            .Field("rewardContentUI", &RewardContentPair::rewardContentUI);
    }
};

/// The table that picks the template showing a reward.
struct RewardContentsConfig {
    std::vector<RewardContentPair> rewardsPairs;

    /// The first row matching the reward's type (and currency for currency rewards), or none.
    Engine::Asset<Engine::Template> GetRewardContentUI(const Reward& reward) const;

    static void Describe(Engine::Fields<RewardContentsConfig>& f) {
        f.Field("rewardsPairs", &RewardContentsConfig::rewardsPairs);
    }
};

} // namespace Orvane::Rewards

ENGINE_ENUM_NAMES(Orvane::Rewards::ERewardType, {Orvane::Rewards::ERewardType::Currency, "Currency"},
                  {Orvane::Rewards::ERewardType::BattlePassExperience, "BattlePassExperience"},
                  {Orvane::Rewards::ERewardType::Crown, "Crown"});
ENGINE_ENUM_NAMES(Orvane::Rewards::EIAPRewardType, {Orvane::Rewards::EIAPRewardType::Reward, "Reward"},
                  {Orvane::Rewards::EIAPRewardType::BattlePass, "BattlePass"});
