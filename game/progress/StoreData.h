#pragma once
// Saved times of the store's free rewards (PlayerProgress.storeData), game-clock seconds, 0 = never.
#include "engine/scene/Reflect.h"

#include <cstdint>

namespace Orvane::Store {

class StoreData {
public:
    int64_t LastFreeGemsReceipt() const { return lastFreeGemsReceipt; }
    int64_t LastFreeCoinsReceipt() const { return lastFreeCoinsReceipt; }
    /// The free coins were taken now; saves.
    void ResetTimerForFreeCoinsReward();
    /// The free gems were taken now; saves.
    void ResetTimerForFreeGemsReward();

    template <class F> static void Describe(F& f) {
        f.Field("lastFreeGemsReceipt", &StoreData::lastFreeGemsReceipt)
            .Field("lastFreeCoinsReceipt", &StoreData::lastFreeCoinsReceipt);
    }

private:
    int64_t lastFreeGemsReceipt = 0;
    int64_t lastFreeCoinsReceipt = 0;
};

} // namespace Orvane::Store
