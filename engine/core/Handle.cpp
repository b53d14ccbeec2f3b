/*
 * Keeps the objects in one growing array of slots and threads freed slots into a list through
 * nextFree, last freed first out. Index 0 is never handed out, so it serves both as the null
 * identity and as the end of that list.
 */
#include "engine/core/Handle.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 is the null identity
    uint32_t freeHead = 0;
    int live = 0;
};

Table& GetTable() {
    static Table table;
    return table;
}

} // namespace

ObjectId ObjectTable::Register(Object* object) {
    Table& t = GetTable();
    uint32_t index;
    if (t.freeHead != 0) {
        index = t.freeHead;
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    Slot& s = t.slots[index];
    s.object = object;
    s.nextFree = 0;
    ++t.live;
    return {index, s.generation};
}

void ObjectTable::Unregister(ObjectId id) {
    Table& t = GetTable();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    // Without this, a stale id would free a newer object's slot, and a repeated release would list
    // the slot twice.
    if (s.generation != id.generation || s.object == nullptr) return;
    s.object = nullptr;
    ++s.generation;
    // A wrapped counter skips 0, the generation of a default ObjectId.
    if (s.generation == 0) s.generation = 1;
    s.nextFree = t.freeHead;
    t.freeHead = id.index;
    --t.live;
}

Object* ObjectTable::Resolve(ObjectId id) {
    Table& t = GetTable();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    // Slot 5 freed at generation 1 is reused as {5, 2}, so {5, 1} gives nullptr.
    return s.generation == id.generation ? s.object : nullptr;
}

int ObjectTable::LiveCount() { return GetTable().live; }

} // namespace Engine
