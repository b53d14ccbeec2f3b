#pragma once
// The registry of component types: a name, a factory and the designer fields.
//
// A component declares itself with ENGINE_COMPONENT(Type) in its class body and
// registers once with ENGINE_REGISTER_COMPONENT(Type) in its .cpp file. Its
// designer fields are the ones its static Describe lists (none if it has no
// Describe); templates name the type by that name.
//
//     class Spinner : public Engine::Component {
//         ENGINE_COMPONENT(Spinner)
//     public:
//         float speed = 90;
//         static void Describe(Engine::Fields<Spinner>& f) { f.Field("speed", &Spinner::speed); }
//         void Update() override;
//     };
//     ENGINE_REGISTER_COMPONENT(Spinner);   // in Spinner.cpp
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h" // reference and asset fields

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    /// The designer fields; empty for a type without Describe.
    const StructInfo* fields = nullptr;
};

class ComponentRegistry {
public:
    /// Adds a type; a second type with the same name is refused with a log line.
    static const ComponentType* Add(const ComponentType& type);
    /// The type registered under this name, or nullptr.
    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();
};

namespace Detail {
const StructInfo& EmptyStructInfo();

template <class T> const ComponentType& MakeComponentType(std::string_view name) {
    static const ComponentType type = [&] {
        ComponentType t;
        t.name = std::string(name);
        if constexpr (!std::is_abstract_v<T>) t.create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (Describable<T>) t.fields = &StructInfoOf<T>();
        else t.fields = &EmptyStructInfo();
        return t;
    }();
    return type;
}
} // namespace Detail

template <class T> const ComponentType& ComponentTypeOf() { return Detail::MakeComponentType<T>(T::kTypeName); }

} // namespace Engine

#define ENGINE_COMPONENT(Type)                                                                             \
public:                                                                                                    \
    static constexpr std::string_view kTypeName = #Type;                                                  \
    const ::Engine::ComponentType& GetComponentType() const override {                                     \
        return ::Engine::ComponentTypeOf<Type>();                                                          \
    }                                                                                                      \
                                                                                                           \
private:

#define ENGINE_REGISTER_COMPONENT_IMPL2(Type, Line)                                                        \
    namespace {                                                                                            \
    [[maybe_unused]] const ::Engine::ComponentType* engineComponentRegistration##Line =                    \
        ::Engine::ComponentRegistry::Add(::Engine::ComponentTypeOf<Type>());                               \
    }
#define ENGINE_REGISTER_COMPONENT_IMPL(Type, Line) ENGINE_REGISTER_COMPONENT_IMPL2(Type, Line)
// __COUNTER__ rather than __LINE__: files compiled together in a unity batch may register on the same line.
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_IMPL(Type, __COUNTER__)
