/*
 * Keeps the system factories in a function-local static, so registering from static initialisers
 * works in whatever order they run.
 */
#include "engine/core/AppSystem.h"

namespace Engine {
namespace {

std::vector<AppSystems::Factory>& FactoryList() {
    static std::vector<AppSystems::Factory> list;
    return list;
}

} // namespace

bool AppSystems::Register(Factory factory) {
    FactoryList().push_back(std::move(factory));
    return true;
}

const std::vector<AppSystems::Factory>& AppSystems::Factories() {
    return FactoryList();
}

} // namespace Engine
