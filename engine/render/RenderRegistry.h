#pragma once
// Internal: the lists of enabled rendering components that the RenderSystem walks each frame.
// A component joins in OnEnable and leaves in OnDisable (and, as a guard, in its destructor), so a
// list never holds a component that is disabled or gone. Removal swaps the last entry into the hole;
// `order` records when a component joined, for "first enabled" and "last enabled" choices.
#include "engine/render/RenderComponents.h"

#include <vector>

namespace Engine::Detail {

template <class T> class RenderList {
public:
    void Add(T* item, RegistrySlot& slot) {
        if (slot.index >= 0) return;
        slot.index = static_cast<int>(items.size());
        slot.order = ++counter;
        items.push_back(item);
        slots.push_back(&slot);
    }
    void Remove(RegistrySlot& slot) {
        if (slot.index < 0) return;
        const size_t i = static_cast<size_t>(slot.index);
        items[i] = items.back();
        slots[i] = slots.back();
        slots[i]->index = static_cast<int>(i);
        items.pop_back();
        slots.pop_back();
        slot.index = -1;
    }
    const std::vector<T*>& Items() const { return items; }
    /// The entry that joined last, or nullptr.
    T* Newest() const {
        T* best = nullptr;
        uint64_t order = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (slots[i]->order > order) {
                order = slots[i]->order;
                best = items[i];
            }
        return best;
    }
    uint64_t OrderOf(size_t i) const { return slots[i]->order; }

private:
    std::vector<T*> items;
    std::vector<RegistrySlot*> slots;
    uint64_t counter = 0;
};

RenderList<Camera>& Cameras();
RenderList<MeshRenderer>& MeshRenderers();
RenderList<LineRenderer>& LineRenderers();
RenderList<TextLabel3D>& TextLabels();
RenderList<Light>& Lights();
RenderList<RenderEnvironment>& Environments();
RenderList<ParticleEffect>& ParticleEffects();

} // namespace Engine::Detail
