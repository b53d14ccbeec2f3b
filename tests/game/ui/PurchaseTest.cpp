// Purchases in game currency: the price is paid before anything is granted, a short balance changes
// nothing at all (no reward, no event, no coin flight), the battle pass product only announces itself,
// and the shipped product bank is sound.
#include "UIFixture.h"

#include "engine/core/Application.h"
#include "game/core/Global.h"
#include "game/progress/Currencies.h"
#include "game/store/IAP.h"
#include "game/ui/CommonScreens.h"
#include "game/ui/CurrencyDisplay.h"
#include "game/ui/PurchaseFlow.h"

#include <gtest/gtest.h>

#include <set>

using namespace Orvane;
using namespace Orvane::Integrations::IAP;

namespace {

// Buys products through IAPManager and PurchaseFlow and checks what moved: gem and coin balances,
// stored progress, the ProductPurchased event and the coin images on the canvas. The fixture
// records announced configs in a list, and Pack builds throwaway products for the buying tests.
// Balances start at zero, so a test first adds the gems it needs and can then expect exact totals.
// The last test buys nothing and checks the shipped bank entry by entry.
class PurchaseTest : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        // Subscribed after the base SetUp, which drops every listener; an earlier subscription
        // would be lost.
        EventBus::ProductPurchased.Subscribe(this, [this](const IAPConfig* c) { purchased.push_back(c); });
    }
    // The second entry takes the remainder, so odd amounts still add up: 1501 becomes 750 and 751.
    // With coins at 0 both entries are worth nothing, which isolates the price.
    static IAPConfig Pack(EIAPPriceType priceType, int32_t price, int32_t coins) {
        IAPConfig c;
        c.id = 1;
        c.priceType = priceType;
        c.price = price;
        c.rewardType = Rewards::EIAPRewardType::Reward;
        // Two entries of the same kind are merged and granted once.
        c.rewards = {{Rewards::ERewardType::Currency, ECurrencyType::Soft, coins / 2, false},
                     {Rewards::ERewardType::Currency, ECurrencyType::Soft, coins - coins / 2, false}};
        return c;
    }
    static int32_t Coins() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft); }
    static int32_t Gems() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard); }

    // Addresses in the order announced, not owned. A config passed as a temporary is gone after
    // its statement, so compare or count these, never dereference them later.
    std::vector<const IAPConfig*> purchased;
};

TEST_F(PurchaseTest, APaidPackGrantsItsRewardsAndAnnouncesItself) {
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 60);
    const IAPConfig pack = Pack(EIAPPriceType::Hard, 50, 1500);
    EXPECT_TRUE(Global::IAPManager().Purchase(pack));
    EXPECT_EQ(Gems(), 10);
    EXPECT_EQ(Coins(), 1500); // no completed level: no scaling of the coins
    // Compared by address: the event carries the very config handed to Purchase, not a copy.
    EXPECT_EQ(purchased, std::vector<const IAPConfig*>{&pack});

    // Priced in coins, it is paid in coins.
    const IAPConfig coinPack = Pack(EIAPPriceType::Soft, 1000, 0);
    // This pack grants 0 coins, so the drop from 1500 to 500 is the price alone.
    EXPECT_TRUE(Global::IAPManager().Purchase(coinPack));
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Gems(), 10);
}

TEST_F(PurchaseTest, AShortBalanceChangesNothingAndAnUnknownPriceTypeBuysNothing) {
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 49);
    // Taken after the 49 gems are added, one short of the price, so any write by a refused
    // purchase shows as a difference.
    const std::string before = StoredProgress();
    EXPECT_FALSE(Global::IAPManager().Purchase(Pack(EIAPPriceType::Hard, 50, 1500)));
    // A price of 1 is well within the 49 gems, so the refusal cannot be put down to a short gem
    // balance.
    IAPConfig odd = Pack(static_cast<EIAPPriceType>(7), 1, 1500);
    EXPECT_FALSE(Global::IAPManager().Purchase(odd));
    EXPECT_EQ(Gems(), 49);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(purchased.empty());
    EXPECT_EQ(StoredProgress(), before);
}

TEST_F(PurchaseTest, TheBattlePassProductIsPaidAndAnnouncedButGrantsNoRewards) {
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 300);
    // The price equals the balance, which is enough to pay. The 5000 coins stay in the config, so
    // a coin balance of 0 shows that the reward type decides, not an empty list.
    IAPConfig pass = Pack(EIAPPriceType::Hard, 300, 5000);
    pass.rewardType = Rewards::EIAPRewardType::BattlePass;
    EXPECT_TRUE(Global::IAPManager().Purchase(pass));
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(purchased.size(), 1u);
}

TEST_F(PurchaseTest, TheCoinFlightPlaysOnlyForAPurchaseThatWasPaid) {
    Engine::Localization::LoadFolder(Engine::Application::AssetsDir() / "Localization");
    UI::UIController* ui = MakeCanvas();
    Engine::GameObject* counter = Engine::Instantiate(std::string_view("UI/Templates/CoinsCounter"),
                                                      &ui->ScreensContainer()->GetTransform());
    ASSERT_NE(counter, nullptr);
    Step(2);
    // Counts direct children of the canvas only, and skips images already being destroyed, which
    // can still be in the list.
    auto flying = [&] {
        int n = 0;
        for (Engine::Transform* t : ui->GetTransform().Children())
            if (t->GetGameObject().Name() == "CurrencyImage" && !t->GetGameObject().IsDestroying()) ++n;
        return n;
    };
    const IAPConfig pack = Pack(EIAPPriceType::Hard, 20, 600);
    EXPECT_FALSE(UI::PurchaseFlow::Buy(pack, {270, 300}));
    EXPECT_EQ(flying(), 0);
    EXPECT_EQ(Coins(), 0);
    UI::MessageScreen* toast = ui->GetScreen<UI::MessageScreen>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->MessageText()->GetText(), Engine::Localization::Get("not_enough_gems"));

    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 20);
    EXPECT_TRUE(UI::PurchaseFlow::Buy(pack, {270, 300}));
    // The pack holds two entries of 300 coins; a flight for each would double this count.
    EXPECT_EQ(flying(), UI::CurrencyAnimator::ImagesCount); // one flight for the merged coins
    // No step has run since Buy, so the coins are granted at once and do not wait for the images
    // to land.
    EXPECT_EQ(Coins(), 600);
}

TEST_F(PurchaseTest, TheShippedProductsLoadCleanlyAndMakeSense) {
    // Must exist before the bank is asked for, or messages logged while it loads would be missed.
    Engine::Log::Capture capture;
    const IAPBank* bank = Global::IAPBank();
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    std::set<int32_t> ids;
    bool hasPass = false;
    float lastRate = 0;
    for (const IAPConfig& c : bank->Items()) {
        SCOPED_TRACE(c.Name());
        EXPECT_GT(c.ID(), 0);
        // insert reports false in second when the ID was already there, so duplicates fail here.
        EXPECT_TRUE(ids.insert(c.ID()).second);
        EXPECT_GT(c.Price(), 0);
        EXPECT_GE(c.DiscountValue(), 0.0f);
        EXPECT_LT(c.DiscountValue(), 1.0f);
        EXPECT_FALSE(c.IsStoreDataLoaded());
        if (c.RewardType() == Rewards::EIAPRewardType::BattlePass) {
            hasPass = true;
            // The pass is left out of the rate check, so it needs no rewards and may stand
            // anywhere in the bank.
            continue;
        }
        ASSERT_FALSE(c.Rewards().empty());
        // Bigger packs give more coins per gem.
        const float rate = static_cast<float>(c.Rewards()[0].Amount) / static_cast<float>(c.Price());
        EXPECT_GT(rate, lastRate);
        lastRate = rate;
    }
    EXPECT_TRUE(hasPass);
    IAPID id(2);
    ASSERT_NE(id.Item(), nullptr);
    EXPECT_EQ(id.Item()->Name(), "PouchOfCoins");
}

} // namespace
