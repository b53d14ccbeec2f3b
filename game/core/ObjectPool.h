#pragma once
// The registry of live objects of one type (every ball, every cube in play).
//
// Objects add themselves when created and remove themselves when destroyed; the list holds pointers
// only, in order of addition, with no duplicate check. `GetList()` is a live view: later additions
// and removals show through it. Destruction takes effect after the frame's updates, so code may
// destroy registered objects while walking the list; the list only changes when they actually die.
// Main thread only.
#include <algorithm>
#include <vector>

namespace Orvane {

template <class T> class ObjectPool {
public:
    /// Appends an object (no duplicate check).
    static void Add(T* item) { Pool().push_back(item); }
    /// Removes the first occurrence; nothing if absent.
    static void Remove(T* item) {
        auto& pool = Pool();
        auto it = std::find(pool.begin(), pool.end(), item);
        if (it != pool.end()) pool.erase(it);
    }
    /// The live list, in order of addition.
    static const std::vector<T*>& GetList() { return Pool(); }

private:
    static std::vector<T*>& Pool() {
        static std::vector<T*> pool;
        return pool;
    }
};

} // namespace Orvane
