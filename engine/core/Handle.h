#pragma once
// Generation-checked identities for engine objects.
//
// Every engine object (game objects, components) takes a slot in one table when
// it is constructed and gives it back when it is destroyed; the slot's generation
// then moves on, so an old ObjectId never resolves to a newer object. Ref<T> is
// the handle that timers, routines, tweens and subscriptions hold instead of a
// raw pointer: it resolves to nullptr once its object is gone.
#include <cstdint>
#include <functional>

namespace Engine {

class Object;

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const ObjectId&) const = default;
    uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
    static ObjectId FromPacked(uint64_t v) { return {uint32_t(v & 0xffffffffu), uint32_t(v >> 32)}; }
};

/// The process-wide table of live objects (main thread only).
class ObjectTable {
public:
    /// Gives the object a fresh identity.
    static ObjectId Register(Object* object);
    /// Releases the identity; the slot's generation moves on.
    static void Unregister(ObjectId id);
    /// The live object with this identity, or nullptr.
    static Object* Resolve(ObjectId id);
    /// Number of live objects.
    static int LiveCount();
};

} // namespace Engine

template <> struct std::hash<Engine::ObjectId> {
    size_t operator()(const Engine::ObjectId& id) const noexcept { return std::hash<uint64_t>()(id.Packed()); }
};
