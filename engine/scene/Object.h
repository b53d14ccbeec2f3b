#pragma once
// Base of every engine object and the handle that outlives it.
//
// An Object holds a generation-checked identity for its whole life. Ref<T> is
// what code keeps across frames: it resolves to nullptr once the object has
// been destroyed, so a destroyed object is never touched.
#include "engine/core/Handle.h"

#include <string>
#include <type_traits>

namespace Engine {

class Object {
public:
    Object() : id(ObjectTable::Register(this)) {}
    virtual ~Object() { ObjectTable::Unregister(id); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }

private:
    ObjectId id;
};

/// A generation-checked handle to an Object of type T (or nothing).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object if it is still alive, else nullptr.
    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an engine object type");
        return static_cast<T*>(ObjectTable::Resolve(id));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when this handle was set to some object (alive or not).
    bool WasSet() const { return static_cast<bool>(id); }
    ObjectId Id() const { return id; }
    void Reset() { id = {}; }

    bool operator==(const Ref& other) const { return id == other.id; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    ObjectId id;
};

} // namespace Engine
