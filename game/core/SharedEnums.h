#pragma once
// Enumerations that several battle systems share.
#include "engine/scene/Reflect.h"

#include <cstdint>

namespace Orvane {

/// Which kind of level is being played.
enum class EGameMode : int32_t {
    Main = 0,
    Content = 1,
};

} // namespace Orvane

ENGINE_ENUM_NAMES(Orvane::EGameMode, {Orvane::EGameMode::Main, "Main"},
                  {Orvane::EGameMode::Content, "Content"});

namespace Orvane::Levels {

/// Why a level ended without a win.
enum class ELevelFailReason : int32_t {
    Death = 0,
    Leave = 1,
};

} // namespace Orvane::Levels
