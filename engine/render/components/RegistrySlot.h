#pragma once
// Internal: where an enabled rendering component sits in the RenderSystem's list of its kind
// (RenderRegistry.h). Every component of this folder holds one.
#include <cstdint>

namespace Engine::Detail {

/// Where an enabled component sits in its registry (-1 when not registered).
struct RegistrySlot {
    int index = -1;
    uint64_t order = 0;
};

} // namespace Engine::Detail
