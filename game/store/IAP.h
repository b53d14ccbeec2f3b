#pragma once
// Products sold for in-game currency: coin packs and the premium battle pass.
//
// IAPBank (assets/DataBanks/IAPBank.json, Global::IAPBank) lists the products (IAPConfig): a price in
// soft or hard currency, a discount shown to the player (0.25 = 25 %), and what the product grants:
// its `rewards` (EIAPRewardType::Reward) or the premium battle pass, which the battle pass grants
// itself when it hears ProductPurchased (EIAPRewardType::BattlePass). No store connection exists:
// isStoreDataLoaded stays false and OnStoreDataLoaded is never raised. IAPID points at a product.
//
// IAPManager::Purchase spends the price (Spend refuses and changes nothing when the balance is short,
// and an unknown price type buys nothing); only when the price was paid are the rewards merged and
// granted (RewardExtensions) and ProductPurchased raised. It returns whether the purchase happened, so
// a view plays its coin flight only for a real purchase (PurchaseFlow in game/ui does). Main thread only.
#include "engine/ui/Rect.h"
#include "game/core/DataBank.h"
#include "game/core/Singleton.h"
#include "game/progress/Reward.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

/// The currency a product's price is paid in.
enum class EIAPPriceType : int32_t {
    Soft = 0,
    Hard = 1,
};

} // namespace Orvane

ENGINE_ENUM_NAMES(Orvane::EIAPPriceType, {Orvane::EIAPPriceType::Soft, "Soft"},
                  {Orvane::EIAPPriceType::Hard, "Hard"});

namespace Orvane::Integrations::IAP {

struct IAPConfig : DataBanks::DataBankItem {
    /// Designer label of the product (logs and tools).
    std::string name;
    EIAPPriceType priceType = EIAPPriceType::Hard;
    int32_t price = 0;
    /// Fraction shown as a discount badge: 0.25 is "-25%".
    float discountValue = 0.0f;
    ::Orvane::Rewards::EIAPRewardType rewardType = ::Orvane::Rewards::EIAPRewardType::Reward;
    std::vector<::Orvane::Rewards::Reward> rewards;
    /// A store's own data (a local price); never loaded here.
    bool isStoreDataLoaded = false;
    /// Raised when the store's data arrives; never raised here.
    mutable Engine::UI::Event<> OnStoreDataLoaded;

    const std::string& Name() const { return name; }
    EIAPPriceType PriceType() const { return priceType; }
    int32_t Price() const { return price; }
    float DiscountValue() const { return discountValue; }
    ::Orvane::Rewards::EIAPRewardType RewardType() const { return rewardType; }
    const std::vector<::Orvane::Rewards::Reward>& Rewards() const { return rewards; }
    bool IsStoreDataLoaded() const { return isStoreDataLoaded; }

    static void Describe(Engine::Fields<IAPConfig>& f) {
        f.Base<DataBanks::DataBankItem>()
            .Field("name", &IAPConfig::name)
            .Field("priceType", &IAPConfig::priceType)
            .Field("price", &IAPConfig::price)
            .Field("discountValue", &IAPConfig::discountValue)
            .Field("rewardType", &IAPConfig::rewardType)
            .Field("rewards", &IAPConfig::rewards);
    }
};

class IAPBank : public DataBanks::DataBank<IAPBank, IAPConfig> {
public:
    ORVANE_ASSET_NAME(IAPBank)
};

/// A reference to one product of the bank; 0 is none. JSON: the item's id.
class IAPID : public DataBanks::DataBankItemID<IAPBank, IAPConfig> {
public:
    using DataBankItemID::DataBankItemID;
};

class IAPManager : public Singleton<IAPManager> {
public:
    /// Start-up step; there is no store to connect to.
    void Initialize() {}
    /// Pays the price and grants the product; false (and no change at all) when it cannot be paid.
    bool Purchase(const IAPConfig& iapConfig);
    /// Grants a paid product: its rewards (merged) for a Reward product, then ProductPurchased.
    void ReceivePurchasedRewards(const IAPConfig& iapConfig);
};

} // namespace Orvane::Integrations::IAP
