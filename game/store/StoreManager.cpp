/*
 * Works out when the free coins and gems can be taken, grants them, and narrows the listed coin
 * packs to those that can be sold. Readiness is computed from the saved receipt on each question;
 * the two isReady flags only record that a reward has been announced, so the update loop does not
 * repeat its event. A claim clears the flag and moves the receipt, which sets the loop looking
 * again.
 */
#include "game/store/StoreManager.h"

#include "engine/core/Log.h"
#include "game/core/EventBus.h"
#include "game/core/Global.h"
#include "game/core/Statics.h"
#include "game/core/TimeManager.h"
#include "game/progress/Currencies.h"
#include "game/progress/PlayerProgress.h"
#include "game/store/StoreParameters.h"

#include <fmt/format.h>

#include <set>

namespace Orvane::Store {

using Integrations::IAP::IAPBank;
using Integrations::IAP::IAPConfig;

namespace {

std::string BankFile() {
    return IAPBank::ResourcePath() + ".json";
}

std::string ParametersFile() {
    return StoreParameters::ResourcePath() + ".json";
}

// Each bad pack is told once per run: the page is built every time the lobby comes up.
std::set<std::string>& Reported() {
    // The order inside the reset callback matters: Reported() is called while hooked is still
    // true, so it does not register a second callback. Clearing hooked afterwards lets the next
    // use after a reset register again.
    static std::set<std::string> reported;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Statics::OnReset([] {
            Reported().clear();
            hooked = false;
        });
    }
    return reported;
}

// A price type without a name, such as 7, is printed as its number, so the log line still says
// what the data holds.
std::string PriceName(const IAPConfig& pack) {
    const std::string_view name = Engine::EnumName(pack.PriceType());
    return name.empty() ? std::to_string(static_cast<int>(pack.PriceType())) : std::string(name);
}

void ReportOnce(const std::string& line) {
    if (Reported().insert(line).second) Engine::Log::Error("{}", line);
}

} // namespace

void StoreManager::Initialize() {
    if (initialized) {
        Engine::Log::Warn("StoreManager.Initialize called twice; ignored");
        return;
    }
    initialized = true;
    parameters = &Global::StoreParameters();
    // Both pointers are kept, so the global parameters and the saved store data must stay where
    // they are while this manager is in use.
    data = &Global::PlayerProgress().StoreData();
    UpdateSystem::AddToUpdate(this, UpdateLayer::Update);
}

const StoreParameters& StoreManager::Parameters() const {
    return parameters ? *parameters : Global::StoreParameters();
}

StoreData& StoreManager::Data() const {
    return data ? *data : Global::PlayerProgress().StoreData();
}

// With a receipt at 1000 and an interval of 14400, the result is 0 at time 15400, not ready yet,
// and -1 at 15401, ready.
int64_t StoreManager::RemainingTimeCoins() const {
    return Data().LastFreeCoinsReceipt() + Parameters().FreeCoinsInterval() - TimeManager::CurrentTime();
}

int64_t StoreManager::RemainingTimeGems() const {
    return Data().LastFreeGemsReceipt() + Parameters().FreeGemsInterval() - TimeManager::CurrentTime();
}

int32_t StoreManager::FreeCoinsAmount() const {
    return Parameters().FreeCoinsAmount();
}

int32_t StoreManager::FreeGemsAmount() const {
    return Parameters().FreeGemsAmount();
}

int32_t StoreManager::FreeCoinsToReceive() const {
    return CoinsHelper::ConvertCoins(FreeCoinsAmount());
}

// The receipt moves first, so whoever hears FreeCoinsClaimed and asks for the remaining time gets
// the new wait. Clearing the flag lets UpdateObject announce the next readiness.
void StoreManager::ClaimFreeCoins() {
    isReadyCoins = false;
    Data().ResetTimerForFreeCoinsReward();
    CurrencyTypeExtensions::Add(ECurrencyType::Soft, FreeCoinsToReceive());
    EventBus::FreeCoinsClaimed.Raise();
}

void StoreManager::ClaimFreeGems() {
    isReadyGems = false;
    Data().ResetTimerForFreeGemsReward();
    CurrencyTypeExtensions::Add(ECurrencyType::Hard, FreeGemsAmount());
    EventBus::FreeGemsClaimed.Raise();
}

void StoreManager::UpdateObject(UpdateLayer, float deltaTime) {
    if (isReadyCoins && isReadyGems) return;
    // A timer at 0.19 plus a frame of 0.03 makes 0.22, which runs a check and leaves 0.02. One
    // call makes at most one check, so the surplus of a long frame is worked off in the following
    // calls.
    timeUpdateIntervalTimer += deltaTime;
    if (timeUpdateIntervalTimer < TimeUpdateInterval) return;
    timeUpdateIntervalTimer -= TimeUpdateInterval;
    if (!isReadyCoins && RemainingTimeCoins() < 0) {
        EventBus::FreeCoinsReady.Raise();
        isReadyCoins = true;
    }
    if (!isReadyGems && RemainingTimeGems() < 0) {
        EventBus::FreeGemsReady.Raise();
        isReadyGems = true;
    }
}

// The tests run in order and the first failure sets the text; `why` may be null and is left
// untouched on success.
bool StoreManager::IsSellableCoinPack(const IAPConfig& pack, std::string* why) {
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    // The page weighs a pack against the gems only and the purchase would spend coins for a coin-priced
    // one, so only gem prices are sold here.
    if (pack.PriceType() != EIAPPriceType::Hard)
        return fail(
            fmt::format("priceType is {}; coin packs are sold for gems (Hard) only", PriceName(pack)));
    if (pack.Price() <= 0) return fail(fmt::format("price {} is not a price", pack.Price()));
    if (pack.RewardType() != Rewards::EIAPRewardType::Reward)
        return fail("rewardType is not Reward; a coin pack grants its reward list");
    bool coins = false;
    for (const Rewards::Reward& r : pack.Rewards())
        coins = coins || (r.Type == Rewards::ERewardType::Currency && r.Currency == ECurrencyType::Soft &&
                          r.Amount > 0);
    if (!coins) return fail("its rewards hold no coins");
    return true;
}

void StoreManager::ReportUnsellablePack(const IAPConfig& pack, const std::string& why) {
    ReportOnce(fmt::format("{}: product {} \"{}\" cannot be sold as a coin pack: {}; the store leaves it out",
                           BankFile(), pack.ID(), pack.Name(), why));
}

std::vector<const IAPConfig*> StoreManager::CoinPacks() const {
    std::vector<const IAPConfig*> packs;
    const std::vector<Integrations::IAP::IAPID>& listed = Parameters().CoinPacks();
    for (size_t i = 0; i < listed.size(); ++i) {
        const IAPConfig* pack = listed[i].Item();
        if (!pack) {
            ReportOnce(fmt::format("{}: coinPacks/{}: no product {} in {}; the slot stays empty",
                                   ParametersFile(), i, listed[i].ID(), BankFile()));
            continue;
        }
        std::string why;
        if (!IsSellableCoinPack(*pack, &why)) {
            // The slot index is part of the line, so a bad pack listed in two slots is logged for
            // both.
            ReportOnce(fmt::format("{}: coinPacks/{}: product {} \"{}\" of {} cannot be sold as a coin pack: "
                                   "{}; the store leaves it out",
                                   ParametersFile(), i, pack->ID(), pack->Name(), BankFile(), why));
            continue;
        }
        packs.push_back(pack);
    }
    return packs;
}

} // namespace Orvane::Store
