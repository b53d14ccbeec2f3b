#pragma once
// Saved name, rank points and avatar of the player (PlayerProgress.ranksData).
#include "engine/scene/Reflect.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvane::Ranks {

/// An avatar: a picture level of a content pack; PackID 0 is the default avatar.
struct AvatarID {
    int32_t PackID = 0;
    int32_t LevelIndex = 0;

    AvatarID() = default;
    AvatarID(int32_t packID, int32_t levelIndex) : PackID(packID), LevelIndex(levelIndex) {}
    bool operator==(const AvatarID&) const = default;
    bool Equals(const AvatarID& o) const { return *this == o; }
    size_t Hash() const { return static_cast<size_t>(static_cast<uint32_t>(PackID ^ LevelIndex)); }

    template <class F> static void Describe(F& f) {
        f.Field("PackID", &AvatarID::PackID).Field("LevelIndex", &AvatarID::LevelIndex);
    }
};

class RanksData {
public:
    /// The player's name; the first read of an empty name makes "Player_<14245..98595>" and saves.
    const std::string& PlayerName();
    int32_t PlayerPoints() const { return playerPoints; }
    const AvatarID& PlayerAvatar() const { return playerAvatar; }

    /// Sets the name; saves.
    void SetPlayerName(std::string name);
    /// Adds rank points (saturating); saves.
    void AddPlayerPoints(int32_t value);
    /// Sets the avatar; saves.
    void SetPlayerAvatar(const AvatarID& avatar);

    template <class F> static void Describe(F& f) {
        f.Field("playerName", &RanksData::playerName)
            .Field("playerPoints", &RanksData::playerPoints)
            .Field("playerAvatar", &RanksData::playerAvatar);
    }

private:
    std::string playerName;
    int32_t playerPoints = 0;
    AvatarID playerAvatar;
};

} // namespace Orvane::Ranks
