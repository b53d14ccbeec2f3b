#pragma once
// Store tests with a private assets folder: free coins every hour (100 base, 5 % more per completed
// level), free gems every day (3), and a small product bank with two good packs and three that the
// store must not sell.
#include "support/GameTest.h"

#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/progress/PlayerProgress.h"
#include "game/store/StoreManager.h"

#include <string>
#include <vector>

class StoreTest : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteAsset("Parameters/BallsParameters.json",
                   R"({"inventorySizes": [[3, 2]], "initialPrice": 10, "priceStep": 5, "speed": 20})");
        WriteAsset("Parameters/GeneralParameters.json", R"({"coinsRewardStepPerLevel": 0.05})");
        WriteAsset("Parameters/CreativesParameters.json", R"({"creativeMode": false})");
        WriteAsset("Parameters/StoreParameters.json",
                   R"({"freeCoinsInterval": 3600, "freeCoinsAmount": 100, "freeGemsInterval": 86400,
                       "freeGemsAmount": 3, "coinPacks": [1, 5, 2, 6, 7, 9]})");
        WriteAsset("DataBanks/IAPBank.json", R"({"items": [
            {"id": 1, "name": "Small", "priceType": "Hard", "price": 10, "discountValue": 0,
             "rewards": [{"Type": "Currency", "Currency": "Soft", "Amount": 300}]},
            {"id": 2, "name": "Big", "priceType": "Hard", "price": 40, "discountValue": 0.25,
             "rewards": [{"Type": "Currency", "Currency": "Soft", "Amount": 1500}]},
            {"id": 5, "name": "PaidInCoins", "priceType": "Soft", "price": 100,
             "rewards": [{"Type": "Currency", "Currency": "Soft", "Amount": 300}]},
            {"id": 6, "name": "Pass", "priceType": "Hard", "price": 300, "rewardType": "BattlePass", "rewards": []},
            {"id": 7, "name": "OnlyGems", "priceType": "Hard", "price": 10,
             "rewards": [{"Type": "Currency", "Currency": "Hard", "Amount": 5}]}]})");
        Orvane::Global::PlayerProgress();
    }

    static Orvane::Store::StoreManager& Store() { return Orvane::Global::StoreManager(); }
    static int32_t Coins() { return Orvane::CurrencyTypeExtensions::GetAmount(Orvane::ECurrencyType::Soft); }
    static int32_t Gems() { return Orvane::CurrencyTypeExtensions::GetAmount(Orvane::ECurrencyType::Hard); }
    /// Frames of 1/60 s for `seconds` (rounded up).
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.999f)); }
};

/// The store events of the bus, as names, in order.
class StoreEventLog {
public:
    StoreEventLog() {
        using Orvane::EventBus;
        EventBus::FreeCoinsReady.Subscribe(this, [this] { events.push_back("CoinsReady"); });
        EventBus::FreeGemsReady.Subscribe(this, [this] { events.push_back("GemsReady"); });
        EventBus::FreeCoinsClaimed.Subscribe(this, [this] { events.push_back("CoinsClaimed"); });
        EventBus::FreeGemsClaimed.Subscribe(this, [this] { events.push_back("GemsClaimed"); });
    }
    ~StoreEventLog() {
        using Orvane::EventBus;
        EventBus::FreeCoinsReady.UnsubscribeAll(this);
        EventBus::FreeGemsReady.UnsubscribeAll(this);
        EventBus::FreeCoinsClaimed.UnsubscribeAll(this);
        EventBus::FreeGemsClaimed.UnsubscribeAll(this);
    }
    /// The events so far, and forgets them.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};
