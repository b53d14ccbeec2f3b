#pragma once
// Lists the values of an enumeration. C++ cannot enumerate an enum by itself, so the enumeration
// lists its names with ENGINE_ENUM_NAMES (which also lets designers write them by name).
#include "engine/scene/Reflect.h"

#include <algorithm>
#include <vector>

namespace Orvane {

class Utilities {
public:
    /// Every value of E, in ascending order of value.
    template <class E> static std::vector<E> GetEnumValues() {
        static_assert(Engine::EnumNames<E>::defined, "list the enumeration with ENGINE_ENUM_NAMES");
        std::vector<E> values;
        for (const auto& [value, name] : Engine::EnumNames<E>::List())
            values.push_back(value);
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        return values;
    }
};

} // namespace Orvane
