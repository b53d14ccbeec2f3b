#pragma once
// Saved state of the content packs (PlayerProgress.contentData): one entry per pack touched, in order
// of first use. Every change saves the whole progress; the lookup that adds a missing pack does not.
#include "engine/scene/Reflect.h"

#include <cstdint>
#include <vector>

namespace Orvane::Content {

struct ContentPackData {
    int32_t ID = 0;
    int32_t CompletedLevels = 0;
    bool IsPurchased = false;
    bool Liked = false;
    int32_t Plays = 0;

    template <class F> static void Describe(F& f) {
        f.Field("ID", &ContentPackData::ID)
            .Field("CompletedLevels", &ContentPackData::CompletedLevels)
            .Field("IsPurchased", &ContentPackData::IsPurchased)
            .Field("Liked", &ContentPackData::Liked)
            .Field("Plays", &ContentPackData::Plays);
    }
};

class ContentData {
public:
    const std::vector<ContentPackData>& Packs() const { return packs; }
    /// The pack's entry, appended (not saved) when missing. Valid until the next lookup of a new pack.
    ContentPackData& GetPackData(int32_t id);

    int32_t GetCompletedLevels(int32_t id) { return GetPackData(id).CompletedLevels; }
    /// One more level of the pack completed; saves.
    void CompleteLevel(int32_t id);
    /// Sets the pack's completed levels; saves.
    void SetCompletedLevels(int32_t id, int32_t value);
    bool IsContentPackPurchased(int32_t id) { return GetPackData(id).IsPurchased; }
    /// Marks the pack bought; saves.
    void PurchaseContentPack(int32_t id);
    bool IsLiked(int32_t id) { return GetPackData(id).Liked; }
    /// Toggles the player's like; saves.
    void SwitchLike(int32_t id);
    int32_t GetPlays(int32_t id) { return GetPackData(id).Plays; }
    /// One more play of the pack; saves.
    void Play(int32_t id);

    template <class F> static void Describe(F& f) { f.Field("packs", &ContentData::packs); }

private:
    std::vector<ContentPackData> packs;
};

} // namespace Orvane::Content
