/*
 * Keeps one map from type name to ComponentType for the whole program, filled by Add and read by
 * Find and All. The map holds pointers, not copies, so a registered type must outlive every later
 * lookup; the function statics in MakeComponentType do.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/Log.h"

#include <map>

namespace Engine {
namespace {

// A function-local static is built on first use, so Add works from static initializers in other
// files, whatever order those run in.
std::map<std::string, const ComponentType*, std::less<>>& Types() {
    static std::map<std::string, const ComponentType*, std::less<>> types;
    return types;
}

} // namespace

const ComponentType* ComponentRegistry::Add(const ComponentType& type) {
    auto& types = Types();
    if (auto it = types.find(type.name); it != types.end()) {
        // Adding the same object again is silent; only a different type under a taken name is
        // logged.
        if (it->second != &type) Log::Error("component type {} registered twice; keeping the first", type.name);
        return it->second;
    }
    types.emplace(type.name, &type);
    return &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [name, t] : Types()) out.push_back(t);
    return out;
}

namespace Detail {
const StructInfo& EmptyStructInfo() {
    static const StructInfo info;
    return info;
}
} // namespace Detail

} // namespace Engine
