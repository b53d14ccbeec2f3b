// The store page's tiles with the shipped templates and numbers: the free coins shown are the coins a
// claim grants at any level, a claimed reward counts down and comes back on its own, a coin pack can be
// pressed exactly while the gems cover it, and a pack the store must not sell is never sold.
#include "game/ui/UIFixture.h"

#include "engine/core/Application.h"
#include "game/ads/AdsManager.h"
#include "game/core/Global.h"
#include "game/core/IntegerFormatter.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/store/StoreManager.h"
#include "game/store/StoreParameters.h"
#include "game/store/ui/StoreContentUI.h"
#include "game/ui/CurrencyDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Orvane;
using namespace Orvane::UI;

namespace {

// Builds store tiles from the real templates over a private copy of the shipped assets, taps them
// as a player would, and compares their texts and button states with what the balances do. SetUp
// prepares the copy, adds one unsellable product and makes the canvas; Make then hangs a template
// under the screens container and returns its component. Coins and Gems read the live balances, so
// a grant is measured as the difference across a tap. Where a countdown matters, the test advances
// the clock first and then steps a frame so the standing tile can notice.
class StoreViews : public UITestBase {
protected:
    void SetUp() override {
        UITestBase::SetUp();
        // The shipped assets, with one product in the bank that no store may sell.
        UseOwnAssets();
        // The copy is what lets the bank be edited below without touching the source tree. Without
        // overwrite_existing the copy would fail on a file that is already in the target folder.
        std::filesystem::copy(std::string(ORVANE_SOURCE_DIR) + "/assets", assets->Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::ifstream in(assets->Path() / "DataBanks/IAPBank.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string bank = text.str();
        // The 10 is the length of the searched text, "items": [ with its quotes and space. The
        // replacement repeats that opening and ends in a comma, so the shipped products follow as
        // further elements. If the bank were formatted differently, find would return npos and
        // replace would throw.
        bank.replace(bank.find("\"items\": ["), 10,
                     R"("items": [{"id": 20, "name": "CoinsForCoins", "priceType": "Soft", "price": 10,
                        "rewards": [{"Type": "Currency", "Currency": "Soft", "Amount": 500}]},)");
        WriteAsset("DataBanks/IAPBank.json", bank);
        // Runs after the bank is rewritten, so that nothing cached earlier hides the added
        // product.
        Engine::Resources::Clear();
        Engine::Localization::LoadFolder(assets->Path() / "Localization");
        ui = MakeCanvas();
        ASSERT_NE(ui, nullptr);
        Global::PlayerProgress();
        Global::AdsManager().SetEnabledDebugMode(true); // a rewarded video pays at once
    }
    template <class T> T* Make(const char* path) {
        // Null comes back both when nothing was instantiated and when the object has no T, so
        // callers assert on the result before using it.
        Engine::GameObject* o =
            Engine::Instantiate(std::string_view(path), &ui->ScreensContainer()->GetTransform());
        Step(2);
        return o ? o->GetComponent<T>() : nullptr;
    }
    int FlyingIcons() const {
        int n = 0;
        // Looks only at direct children of the canvas, and leaves out icons already being
        // destroyed, which may still be listed as children.
        for (Engine::Transform* t : ui->GetTransform().Children())
            if (t->GetGameObject().Name() == "CurrencyImage" && !t->GetGameObject().IsDestroying()) ++n;
        return n;
    }
    static int32_t Coins() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Soft); }
    static int32_t Gems() { return CurrencyTypeExtensions::GetAmount(ECurrencyType::Hard); }

    UIController* ui = nullptr;
};

TEST_F(StoreViews, TheFreeCoinsShownAreTheCoinsGrantedAtLevelOneAndLevelThirty) {
    // Completed levels are one less than the level played: 0 gives level 1 and 29 gives level 30.
    // The first pass claims both rewards, so the second depends on the clock jump to find them
    // ready.
    for (int completed : {0, 29}) {
        SCOPED_TRACE("level " + std::to_string(completed + 1));
        Global::PlayerProgress().SetCompletedLevels(completed);
        clock->Advance(2 * 86400); // both rewards ready again
        auto* coins = Make<FreeCoinsStoreContentUI>("UI/Templates/Store/FreeCoins");
        auto* gems = Make<FreeGemsStoreContentUI>("UI/Templates/Store/FreeGems");
        ASSERT_TRUE(coins && gems);
        // Texts and balances are stored before the taps, because a claim changes both. The two
        // tiles pay different currencies, so both can be tapped between one pair of readings.
        const std::string shownCoins = coins->ValueText()->GetText();
        const std::string shownGems = gems->ValueText()->GetText();
        const int32_t coinsBefore = Coins(), gemsBefore = Gems();
        Tap(coins->Button()->GetGameObject());
        Tap(gems->Button()->GetGameObject());
        EXPECT_EQ(shownCoins, IntegerFormatter::FormatToShort(Coins() - coinsBefore));
        EXPECT_EQ(shownGems, std::to_string(Gems() - gemsBefore));
        EXPECT_EQ(Gems() - gemsBefore, Global::StoreParameters().FreeGemsAmount()) << "gems are never scaled";
        // Only the level 30 pass must pay more than the base amount; at level 1 the test asks just
        // that the shown and granted amounts agree.
        if (completed > 0) {
            EXPECT_GT(Coins() - coinsBefore, Global::StoreParameters().FreeCoinsAmount());
        }
        Engine::DestroyImmediate(&coins->GetGameObject());
        Engine::DestroyImmediate(&gems->GetGameObject());
    }
}

TEST_F(StoreViews, AClaimedRewardCountsDownAndComesBackWithoutReopeningThePage) {
    // The counter has to be on the page before the tap, since the icons flying to it are counted
    // right afterwards.
    Engine::Instantiate(std::string_view("UI/Templates/CoinsCounter"),
                        &ui->ScreensContainer()->GetTransform());
    auto* tile = Make<FreeCoinsStoreContentUI>("UI/Templates/Store/FreeCoins");
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->IsTimerEnabled());
    EXPECT_TRUE(tile->Button()->GetGameObject().ActiveSelf());
    Tap(tile->Button()->GetGameObject());
    EXPECT_EQ(FlyingIcons(), CurrencyAnimator::ImagesCount) << "the coins fly to the counter";
    EXPECT_TRUE(tile->IsTimerEnabled());
    EXPECT_FALSE(tile->Button()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(tile->TimerText()->GetGameObject().ActiveSelf());
    // Straight after the claim the whole interval is left, and it is written in hours alone: a 4,
    // then the localized unit at three quarters of the size.
    EXPECT_EQ(tile->TimerText()->GetText(),
              "4<size=75%>" + Engine::Localization::Get("time_short_hour") + "</size>");

    // At the end of the interval the countdown reads zero, never below; a second later the button is
    // back on the standing page.
    clock->Advance(Global::StoreParameters().FreeCoinsInterval());
    // Advancing the clock only moves the time; the tile redraws its countdown in the frame stepped
    // here.
    Step();
    EXPECT_TRUE(tile->IsTimerEnabled());
    EXPECT_EQ(tile->TimerText()->GetText(),
              "0<size=75%>" + Engine::Localization::Get("time_short_second") + "</size>");
    clock->Advance(1);
    Step();
    EXPECT_FALSE(tile->IsTimerEnabled());
    EXPECT_TRUE(tile->Button()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(tile->TimerText()->GetGameObject().ActiveSelf());

    // Taken another way while the button shows: the button goes, so it cannot pay a second time.
    Global::StoreManager().ClaimFreeCoins();
    Step();
    EXPECT_TRUE(tile->IsTimerEnabled());
    EXPECT_FALSE(tile->Button()->GetGameObject().ActiveSelf());
}

TEST_F(StoreViews, ACoinPackCanBePressedExactlyWhileTheGemsCoverIt) {
    Engine::Instantiate(std::string_view("UI/Templates/CoinsCounter"),
                        &ui->ScreensContainer()->GetTransform());
    auto* tile = Make<IAPCoinsContentUI>("UI/Templates/Store/CoinPack");
    ASSERT_NE(tile, nullptr);
    tile->SetPack(Integrations::IAP::IAPID(3)); // ChestOfCoins: 120 gems, 4500 coins, 25 % off
    const Integrations::IAP::IAPConfig* pack = tile->IAPConfig();
    ASSERT_NE(pack, nullptr);
    // Reads both looks and the button together, so each call also checks that they agree, and
    // returns the active look for the caller to judge.
    auto state = [&] {
        const bool active = tile->ActiveStateObject()->ActiveSelf();
        EXPECT_NE(active, tile->InactiveStateObject()->ActiveSelf()) << "exactly one look";
        EXPECT_EQ(active, tile->Button()->Interactable());
        return active;
    };
    EXPECT_EQ(tile->ValueText()->GetText(),
              IntegerFormatter::FormatToShort(pack->Rewards()[0].ConvertedAmount()));
    for (const auto& price : tile->PriceTexts())
        EXPECT_EQ(price->GetText(), "120");
    EXPECT_TRUE(tile->DiscountContent()->ActiveSelf());
    EXPECT_EQ(tile->DiscountText()->GetText(), "-25%");

    // One gem short of the price of 120. The tap that follows must leave all 119 gems and start no
    // icons.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 119);
    EXPECT_FALSE(state());
    Tap(tile->Button()->GetGameObject());
    EXPECT_EQ(Gems(), 119);
    EXPECT_EQ(FlyingIcons(), 0);
    // No frame is stepped between this gem and the check, so the tile has to respond to the
    // currency change itself rather than wait for an update.
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 1);
    EXPECT_TRUE(state()) << "pressable as soon as the gems suffice";
    // Adding zero keeps the coin balance empty, which lets the check after the sale compare
    // Coins() with the pack's amount alone.
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 0); // a coin change does not touch it
    EXPECT_TRUE(state());

    Tap(tile->Button()->GetGameObject());
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Coins(), pack->Rewards()[0].ConvertedAmount());
    EXPECT_EQ(FlyingIcons(), CurrencyAnimator::ImagesCount);
    EXPECT_FALSE(state());

    // The same tile is given another pack, so the badge left by the discounted one has to be
    // hidden again.
    tile->SetPack(Integrations::IAP::IAPID(1)); // no discount: no badge
    EXPECT_FALSE(tile->DiscountContent()->ActiveSelf());
}

TEST_F(StoreViews, APackPricedInCoinsIsNamedAndNeverSold) {
    // Both balances far exceed the price of 10 coins, so a refusal cannot come from a lack of
    // money.
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, 1000);
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, 1000);
    // Must exist before SetPack, which is the call that logs the refusal.
    Engine::Log::Capture log;
    auto* tile = Make<IAPCoinsContentUI>("UI/Templates/Store/CoinPack");
    ASSERT_NE(tile, nullptr);
    tile->SetPack(Integrations::IAP::IAPID(20));
    EXPECT_TRUE(log.Contains("DataBanks/IAPBank.json: product 20 \"CoinsForCoins\" cannot be sold as a coin "
                             "pack: priceType is Soft"));
    EXPECT_FALSE(tile->Button()->Interactable());
    EXPECT_TRUE(tile->InactiveStateObject()->ActiveSelf());
    // Clicks the button directly although it is not interactable. A sale would have left 1000 - 10
    // + 500 = 1490 coins instead of 1000.
    tile->Button()->PerformClick();
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(Gems(), 1000);
}

TEST_F(StoreViews, ThePageShowsOneTileForEachPackOfTheCatalogue) {
    Engine::GameObject* page = Engine::Instantiate(std::string_view("UI/Templates/Store/StorePage"),
                                                   &ui->ScreensContainer()->GetTransform());
    ASSERT_NE(page, nullptr);
    Step(2);
    auto* packs = page->GetComponentInChildren<StoreCoinPacksUI>();
    ASSERT_NE(packs, nullptr);
    std::vector<int32_t> shown, listed;
    for (IAPCoinsContentUI* tile : packs->Tiles())
        shown.push_back(tile->IAPConfig()->ID());
    for (const Integrations::IAP::IAPID& id : Global::StoreParameters().CoinPacks())
        listed.push_back(id.ID());
    // Comparing the whole lists catches a missing, doubled or reordered tile at once. Two empty
    // lists would also be equal, which the size check below rules out.
    EXPECT_EQ(shown, listed);
    EXPECT_GE(shown.size(), 3u) << "a real choice of packs";
    EXPECT_NE(page->GetComponentInChildren<FreeCoinsStoreContentUI>(), nullptr);
    EXPECT_NE(page->GetComponentInChildren<FreeGemsStoreContentUI>(), nullptr);
    Engine::UI::ValidationReport report = Engine::UI::ValidateTree(*page);
    // ADD_FAILURE does not end the test, so every problem found in the page is reported in one
    // run.
    for (const std::string& p : report.Problems())
        ADD_FAILURE() << p;
}

} // namespace
