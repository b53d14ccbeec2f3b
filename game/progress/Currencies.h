#pragma once
// The two currencies and the player's ledger.
//
// A ledger (CurrenciesData<T>) keeps one entry per currency ever touched, in order of first use; an
// untouched currency reads 0 and gets its entry at the first lookup (which does not save). Add and a
// successful Spend raise the ledger's change event (for the player's ledger,
// EventBus::CurrencyAmountChanged) and then save the whole progress. Spend refuses, changing nothing,
// when the balance is short. Balances are 32-bit and saturate at the type's limits instead of
// overflowing. Game code uses CurrencyTypeExtensions, which act on the player's ledger.
#include "engine/scene/Reflect.h"
#include "game/core/Event.h"
#include "game/core/Saturating.h"

#include <cstdint>
#include <vector>

namespace Orvane {

enum class ECurrencyType : int32_t {
    Soft = 0,
    Hard = 1,
};

} // namespace Orvane

ENGINE_ENUM_NAMES(Orvane::ECurrencyType, {Orvane::ECurrencyType::Soft, "Soft"},
                  {Orvane::ECurrencyType::Hard, "Hard"});

namespace Orvane::Progress {

/// Saves the whole progress document (defined with PlayerProgress).
void SaveProgress();

template <class T> struct CurrencyData {
    T Currency{};
    int32_t Amount = 0;

    template <class F> static void Describe(F& f) {
        f.Field("Currency", &CurrencyData::Currency).Field("Amount", &CurrencyData::Amount);
    }
};

template <class T> class CurrenciesData {
public:
    virtual ~CurrenciesData() = default;

    std::vector<CurrencyData<T>> currencyDatas;

    /// The balance; 0 for a currency never used (its entry is created, not saved).
    int32_t GetAmount(T currency) { return GetCurrencyData(currency).Amount; }
    /// Adds to the balance (saturating), raises the change event, saves.
    void Add(T currency, int32_t amount) {
        CurrencyData<T>& data = GetCurrencyData(currency);
        data.Amount = AddSaturated(data.Amount, amount);
        Changed(currency);
    }
    /// Takes `amount` if the balance covers it: raises the change event, saves, true. Else false and
    /// nothing changes.
    bool Spend(T currency, int32_t amount) {
        CurrencyData<T>& data = GetCurrencyData(currency);
        if (data.Amount < amount) return false;
        data.Amount = SubtractSaturated(data.Amount, amount);
        Changed(currency);
        return true;
    }

protected:
    /// The event raised after a change, or nullptr.
    virtual Event<T>* CurrencyChanged() { return nullptr; }

private:
    CurrencyData<T>& GetCurrencyData(T currency) {
        for (CurrencyData<T>& d : currencyDatas)
            if (d.Currency == currency) return d;
        currencyDatas.push_back(CurrencyData<T>{currency, 0});
        return currencyDatas.back();
    }
    void Changed(T currency) {
        if (Event<T>* e = CurrencyChanged()) e->Raise(currency);
        SaveProgress();
    }
};

/// The player's ledger: changes are announced on EventBus::CurrencyAmountChanged.
class GameCurrenciesData : public CurrenciesData<ECurrencyType> {
public:
    template <class F> static void Describe(F& f) {
        f.Field("currencyDatas", &CurrenciesData<ECurrencyType>::currencyDatas);
    }

protected:
    Event<ECurrencyType>* CurrencyChanged() override;
};

} // namespace Orvane::Progress

namespace Orvane {

/// The player's currencies (PlayerProgress.currenciesData), by currency type.
class CurrencyTypeExtensions {
public:
    /// The player's balance of `currency`.
    static int32_t GetAmount(ECurrencyType currency);
    /// Adds to the player's balance (event, save).
    static void Add(ECurrencyType currency, int32_t amount);
    /// Spends from the player's balance; false and no change when it is short.
    static bool Spend(ECurrencyType currency, int32_t amount);
};

/// Soft-currency amounts scaled with the player's progress.
class CoinsHelper {
public:
    /// (coinsRewardStepPerLevel x completed levels + 1) x current, in single precision, truncated.
    static int32_t ConvertCoins(int32_t current);
};

} // namespace Orvane
