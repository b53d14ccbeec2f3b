#pragma once
// The store's free rewards and its coin-pack catalogue (Global::StoreManager).
//
// Free coins and free gems: each is ready when its remaining time, receipt + interval - now (game
// clock, whole seconds), is below zero; 0 is not ready yet. On a new game both receipts are 0, so both
// are ready. A claim records the receipt (saved at once), grants the reward (coins scaled with the
// completed levels, gems as configured) and raises FreeCoinsClaimed / FreeGemsClaimed. Claims do not
// check readiness: the store tiles offer them only when ready.
//
// Ready events: Initialize joins the Update layer; every 0.2 s of scaled time (the timer keeps its
// remainder) a reward that has become ready raises FreeCoinsReady / FreeGemsReady once, and not again
// until it has been claimed and become ready anew. The flags live in memory, so a reward already ready
// at start-up is announced at the first check, 0.2 s in. The checks stop while both are announced.
//
// Coin packs: CoinPacks() is the catalogue of StoreParameters.coinPacks that can be sold, in order. A
// pack is sold for gems and grants its reward list; a listed id the bank lacks, a pack priced in
// anything but gems, or one that grants no rewards is a data error: logged once with the file and
// the pack, and left off the page (a view pointed at such a pack shows it unavailable).
// Main thread only.
#include "game/core/Singleton.h"
#include "game/core/UpdateSystem.h"
#include "game/store/IAP.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane::Store {

class StoreData;
class StoreParameters;

class StoreManager : public Singleton<StoreManager>, public IUpdatable {
public:
    /// Seconds between two readiness checks.
    static constexpr float TimeUpdateInterval = 0.2f;

    /// Takes the parameters and the saved receipts and joins the Update layer (once).
    void Initialize();

    /// Seconds until the free coins are ready; below zero once they are.
    int64_t RemainingTimeCoins() const;
    /// Seconds until the free gems are ready; below zero once they are.
    int64_t RemainingTimeGems() const;
    bool IsFreeCoinsReady() const { return RemainingTimeCoins() < 0; }
    bool IsFreeGemsReady() const { return RemainingTimeGems() < 0; }
    /// The configured base amounts.
    int32_t FreeCoinsAmount() const;
    int32_t FreeGemsAmount() const;
    /// The coins a claim grants now: the base amount scaled with the completed levels.
    int32_t FreeCoinsToReceive() const;

    /// Records the receipt (saved), grants the scaled coins, raises FreeCoinsClaimed.
    void ClaimFreeCoins();
    /// Records the receipt (saved), grants the gems, raises FreeGemsClaimed.
    void ClaimFreeGems();

    /// The packs of the page that can be sold, in page order (the bad ones are logged once).
    std::vector<const Integrations::IAP::IAPConfig*> CoinPacks() const;
    /// Whether a product can be sold as a coin pack; else `why` says what is wrong with it.
    static bool IsSellableCoinPack(const Integrations::IAP::IAPConfig& pack, std::string* why = nullptr);
    /// Logs once per run why `pack` cannot be sold, naming the bank's file and the pack.
    static void ReportUnsellablePack(const Integrations::IAP::IAPConfig& pack, const std::string& why);

    void UpdateObject(UpdateLayer layer, float deltaTime) override;

private:
    const StoreParameters& Parameters() const;
    StoreData& Data() const;

    const StoreParameters* parameters = nullptr;
    StoreData* data = nullptr;
    bool isReadyCoins = false;
    bool isReadyGems = false;
    float timeUpdateIntervalTimer = 0.0f;
    bool initialized = false;
};

} // namespace Orvane::Store
