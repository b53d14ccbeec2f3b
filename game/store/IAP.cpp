/*
 * Takes payment for a product and then hands it over: the price is spent first, and the rewards
 * and the ProductPurchased event follow only when the spend succeeded.
 */
#include "game/store/IAP.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"

namespace Orvane::Integrations::IAP {

bool IAPManager::Purchase(const IAPConfig& iapConfig) {
    bool paid = false;
    switch (iapConfig.PriceType()) {
    case EIAPPriceType::Hard:
        paid = CurrencyTypeExtensions::Spend(ECurrencyType::Hard, iapConfig.Price());
        break;
    case EIAPPriceType::Soft:
        paid = CurrencyTypeExtensions::Spend(ECurrencyType::Soft, iapConfig.Price());
        break;
    default:
        Engine::Log::Warn("IAP product {}: unknown price type {}; nothing is bought", iapConfig.ID(),
                          static_cast<int>(iapConfig.PriceType()));
        return false;
    }
    if (!paid) return false;
    ReceivePurchasedRewards(iapConfig);
    return true;
}

// A product of another reward type grants nothing here, but ProductPurchased is raised for it all
// the same, so a listener can deliver it. For a Reward product the rewards are granted before the
// event is heard.
void IAPManager::ReceivePurchasedRewards(const IAPConfig& iapConfig) {
    if (iapConfig.RewardType() == Rewards::EIAPRewardType::Reward) {
        const std::vector<Rewards::Reward> merged =
            Rewards::RewardExtensions::ConvertRewards(iapConfig.Rewards());
        Rewards::RewardExtensions::Receive(merged);
    }
    EventBus::ProductPurchased.Raise(&iapConfig);
}

} // namespace Orvane::Integrations::IAP
