/*
 * Runs a purchase and then its feedback: a toast when it fails, currency flights when it succeeds.
 * The result depends on the purchase alone; the feedback never changes it.
 */
#include "game/ui/PurchaseFlow.h"

#include "game/core/Global.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/UIController.h"

namespace Orvane::UI {

bool PurchaseFlow::Buy(const Integrations::IAP::IAPConfig& product, glm::vec2 startPosition) {
    if (!Global::IAPManager().Purchase(product)) {
        if (UIController* ui = Global::UIController())
            ui->ShowMessage(product.PriceType() == EIAPPriceType::Soft ? "not_enough_coins"
                                                                       : "not_enough_gems");
        return false;
    }
    // Products with another reward type are bought as well, but have no currency to fly from here.
    if (product.RewardType() != Rewards::EIAPRewardType::Reward) return true;
    CurrencyAnimator* animator = Global::CurrencyAnimator();
    if (!animator) return true;
    // One flight per currency, however many rewards carry it: soft rewards of 100 and 50 start a
    // single flight. Entries with no positive amount start none.
    bool flewSoft = false, flewHard = false;
    for (const Rewards::Reward& reward : product.Rewards()) {
        if (reward.Type != Rewards::ERewardType::Currency || reward.Amount <= 0) continue;
        bool& flew = reward.Currency == ECurrencyType::Soft ? flewSoft : flewHard;
        if (flew) continue;
        flew = true;
        animator->Animate(reward.Currency, startPosition, true);
    }
    return true;
}

} // namespace Orvane::UI
