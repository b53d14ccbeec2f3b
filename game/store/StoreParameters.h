#pragma once
// The store as designers make it (assets/Parameters/StoreParameters.json, Global::StoreParameters).
//
// The free coins and the free gems come back `freeCoinsInterval` / `freeGemsInterval` seconds (game
// clock) after each collection; `freeCoinsAmount` is the base amount of coins, scaled with the player's
// completed levels when granted and shown (CoinsHelper), `freeGemsAmount` is granted as it stands.
// `coinPacks` lists the products of the purchase bank (DataBanks/IAPBank.json) sold on the store page,
// in page order. Validate puts impossible numbers right with a line naming the file and field: a
// negative interval reads 0 (the reward comes back a second after it was taken), a negative amount 0.
// Whether a listed pack can be sold is the store manager's to check, since it needs the bank.
#include "game/core/StaticConfigAsset.h"
#include "game/store/IAP.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Orvane::Store {

class StoreParameters : public StaticConfigAsset<StoreParameters> {
public:
    ORVANE_ASSET_NAME(StoreParameters)

    /// Seconds between two collections of the free coins.
    int32_t FreeCoinsInterval() const { return freeCoinsInterval; }
    /// Base amount of the free coins, before the level scaling.
    int32_t FreeCoinsAmount() const { return freeCoinsAmount; }
    /// Seconds between two collections of the free gems.
    int32_t FreeGemsInterval() const { return freeGemsInterval; }
    /// Amount of the free gems (never scaled).
    int32_t FreeGemsAmount() const { return freeGemsAmount; }
    /// The coin packs of the page, in page order.
    const std::vector<Integrations::IAP::IAPID>& CoinPacks() const { return coinPacks; }

    static void Describe(Engine::Fields<StoreParameters>& f) {
        f.Field("freeCoinsInterval", &StoreParameters::freeCoinsInterval)
            .Field("freeCoinsAmount", &StoreParameters::freeCoinsAmount)
            .Field("freeGemsInterval", &StoreParameters::freeGemsInterval)
            .Field("freeGemsAmount", &StoreParameters::freeGemsAmount)
            .Field("coinPacks", &StoreParameters::coinPacks);
    }
    /// Puts negative intervals and amounts to 0, each with a line naming the file and field.
    void Validate(std::string_view file);

private:
    int32_t freeCoinsInterval = 4 * 3600;
    int32_t freeCoinsAmount = 0;
    int32_t freeGemsInterval = 24 * 3600;
    int32_t freeGemsAmount = 0;
    std::vector<Integrations::IAP::IAPID> coinPacks;
};

} // namespace Orvane::Store
