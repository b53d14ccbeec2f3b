/*
 * Ties the ledger template to the event bus and to the one progress object, and scales coin
 * amounts by completed levels.
 */
#include "game/progress/Currencies.h"

#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/gameplay/GeneralParameters.h"
#include "game/progress/PlayerProgress.h"

namespace Orvane::Progress {

// Without this override the base returns nullptr, and a changed balance would be saved with no
// event raised.
Event<ECurrencyType>* GameCurrenciesData::CurrencyChanged() {
    return &EventBus::CurrencyAmountChanged;
}

} // namespace Orvane::Progress

namespace Orvane {

int32_t CurrencyTypeExtensions::GetAmount(ECurrencyType currency) {
    return Global::PlayerProgress().CurrenciesData().GetAmount(currency);
}

void CurrencyTypeExtensions::Add(ECurrencyType currency, int32_t amount) {
    Global::PlayerProgress().CurrenciesData().Add(currency, amount);
}

bool CurrencyTypeExtensions::Spend(ECurrencyType currency, int32_t amount) {
    return Global::PlayerProgress().CurrenciesData().Spend(currency, amount);
}

int32_t CoinsHelper::ConvertCoins(int32_t current) {
    const float step = Global::GeneralParameters().CoinsRewardStepPerLevel();
    const float levels = static_cast<float>(Global::PlayerProgress().CompletedLevels());
    const float factor = step * levels + 1.0f;
    // With step 0.25, 2 completed levels and current 101, factor is 1.5 and 151.5 becomes 151.
    return TruncateSaturated<int32_t>(factor * static_cast<float>(current));
}

} // namespace Orvane
