#pragma once
// Banks of identified configuration items, loaded on first use from "DataBanks/<BankName>".
//
//     struct SoundConfig : Orvane::DataBanks::DataBankItem { ... Describe with f.Base<DataBankItem>() };
//     struct SoundBank : Orvane::DataBanks::DataBank<SoundBank, SoundConfig> { ORVANE_ASSET_NAME(SoundBank)
//     }; struct SoundID : Orvane::DataBanks::DataBankItemID<SoundBank, SoundConfig> { void Play() const; };
//
// An item has a positive `id` (0 means no item). `DataBank::GetItem(id)` is the first item with that id
// in array order, or none. `DataBankItemID` is the small value designers put in configuration fields to
// point at an item: JSON as a plain number (or {"id": n}); `Item()` looks the id up in its bank and
// caches the answer, and looks again when the id has changed since. A missing bank file gives none
// everywhere (the engine logs the missing path once). Main thread only.
#include "engine/scene/Resources.h"
#include "game/core/StaticConfigAsset.h"
#include "game/core/Statics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::DataBanks {

/// One identified configuration item of a bank.
struct DataBankItem {
    int32_t id = 0;

    int32_t ID() const { return id; }

    template <class F> static void Describe(F& f) { f.Field("id", &DataBankItem::id); }
};

template <class TBank, class TItem> class DataBank {
public:
    std::vector<TItem> items;

    const std::vector<TItem>& Items() const { return items; }
    /// The first item whose id equals `id`, or nullptr.
    const TItem* GetItem(int32_t id) const {
        for (const TItem& item : items)
            if (item.ID() == id) return &item;
        return nullptr;
    }

    /// "DataBanks/" followed by the bank type's simple name.
    static std::string ResourcePath() {
        std::string path = "DataBanks/"; // appended: see StaticConfigAsset::ResourcePath
        path += TBank::kAssetName;
        return path;
    }
    /// The loaded bank, or nullptr while its file is missing.
    static const TBank* Instance() { return Shared().get(); }
    static const Engine::Asset<TBank>& Shared() {
        Engine::Asset<TBank>& slot = Slot();
        if (!slot) {
            slot = Engine::Resources::Load<TBank>(ResourcePath());
            if (slot) Statics::OnReset([] { Slot().reset(); });
        }
        return slot;
    }

    template <class F> static void Describe(F& f) { f.Field("items", &DataBank::items); }

private:
    static Engine::Asset<TBank>& Slot() {
        static Engine::Asset<TBank> slot;
        return slot;
    }
};

/// Marks id types for their JSON form.
struct DataBankItemIDBase {};

template <class TBank, class TItem> class DataBankItemID : public DataBankItemIDBase {
public:
    int32_t id = 0;

    DataBankItemID() = default;
    explicit DataBankItemID(int32_t value) : id(value) {}

    int32_t ID() const { return id; }
    /// True for a positive id.
    bool IsValid() const { return id > 0; }
    /// The bank item with this id, or nullptr (always nullptr for id 0).
    const TItem* Item() const {
        if (cachedItem && cachedItem->ID() == id) return cachedItem;
        cachedBank = TBank::Shared();
        cachedItem = cachedBank ? cachedBank->GetItem(id) : nullptr;
        return cachedItem;
    }
    /// A new id object of type TId (this id type or one derived from it) set to `value`.
    template <class TId = DataBankItemID> static TId Create(int32_t value) {
        TId result;
        result.id = value;
        return result;
    }

private:
    // The bank is held with the item so the cached pointer can never outlive it.
    mutable std::shared_ptr<const TBank> cachedBank;
    mutable const TItem* cachedItem = nullptr;
};

} // namespace Orvane::DataBanks

template <class T>
struct Engine::Serializer<T, std::enable_if_t<std::is_base_of_v<Orvane::DataBanks::DataBankItemIDBase, T>>> {
    static void Read(const Json& j, T& out, ReadContext& ctx) {
        if (j.is_object()) {
            auto it = j.find("id");
            if (it == j.end()) {
                ctx.Error("expected an item id");
                return;
            }
            ReadScope scope(ctx, "id");
            ReadValue(*it, out.id, ctx);
            return;
        }
        ReadValue(j, out.id, ctx);
    }
    static Json Write(const T& value, WriteContext&) { return value.id; }
};
