#pragma once
// When each lobby system opens and how it is announced (assets/Parameters/MetaSystemsParameters.json).
//
// `metaSystems` has one entry per system: `levelToUnlock` is the 1-based number of the level the player
// is on when the system opens (level number = completed levels + 1, so 1 or less is open on a new
// game), `name` and `description` are the localization keys of the announcement's title and its one
// line of text, `icon` a sprite and `glyph` the emoji shown when there is no sprite. The array order is
// the order of the announcements when several systems open at once. Each of the seven systems is
// expected exactly once: a missing one is reported and stays closed, a second entry of one is reported
// and ignored (the first entry counts).
#include "engine/ui/Sprite.h"
#include "game/core/StaticConfigAsset.h"
#include "game/progress/MetaSystemsData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::MetaSystems {

struct MetaSystemInfo {
    EMetaSystemType type = EMetaSystemType::DailyRewards;
    int32_t levelToUnlock = 1;
    /// Localization key of the system's display name.
    std::string name;
    /// Localization key of the line that tells what the system is for.
    std::string description;
    Engine::Asset<Engine::UI::Sprite> icon;
    /// Emoji standing in for the icon when there is no sprite.
    std::string glyph;

    EMetaSystemType Type() const { return type; }
    int32_t LevelToUnlock() const { return levelToUnlock; }
    const std::string& Name() const { return name; }
    const Engine::Asset<Engine::UI::Sprite>& Icon() const { return icon; }

    static void Describe(Engine::Fields<MetaSystemInfo>& f) {
        f.Field("type", &MetaSystemInfo::type)
            .Field("levelToUnlock", &MetaSystemInfo::levelToUnlock)
            .Field("name", &MetaSystemInfo::name)
            .Field("description", &MetaSystemInfo::description)
            .Field("icon", &MetaSystemInfo::icon)
            .Field("glyph", &MetaSystemInfo::glyph);
    }
};

class MetaSystemsParameters : public StaticConfigAsset<MetaSystemsParameters> {
public:
    ORVANE_ASSET_NAME(MetaSystemsParameters)

    const std::vector<MetaSystemInfo>& MetaSystems() const { return metaSystems; }
    /// The first entry of a system, or nullptr.
    const MetaSystemInfo* Find(EMetaSystemType type) const;

    static void Describe(Engine::Fields<MetaSystemsParameters>& f) {
        f.Field("metaSystems", &MetaSystemsParameters::metaSystems);
    }
    /// Reports systems without an entry, repeated entries and entries without a name.
    void Validate(std::string_view file) const;

private:
    std::vector<MetaSystemInfo> metaSystems;
};

} // namespace Orvane::MetaSystems
