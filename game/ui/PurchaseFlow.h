#pragma once
// Buying a product from a view: the purchase, then the feedback. Bought: every currency the product
// grants flies from the pressed view to its counter (with the animator's sound). Not bought (the balance
// is short): nothing is granted, nothing flies, and a toast says which currency is missing.
#include "game/store/IAP.h"

#include <glm/vec2.hpp>

namespace Orvane::UI {

class PurchaseFlow {
public:
    /// Buys `product`; the coin flight starts at `startPosition` (world, screen pixels). True when bought.
    static bool Buy(const Integrations::IAP::IAPConfig& product, glm::vec2 startPosition);
};

} // namespace Orvane::UI
