/*
 * Ticks registered objects layer by layer. The engine's update callbacks and one end-of-frame
 * coroutine go through RunPass, which finds the layer's container and lets it apply queued changes
 * and then walk its list. The static entry points append to the pending lists of the live
 * instance's containers, so registering during a pass leaves the walked list alone. A dying object
 * blanks its entries through Forget, and the next pass compacts them away. Registration takes
 * effect only between Awake and Release of the live instance.
 */
#include "game/core/UpdateSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <exception>

ENGINE_REGISTER_COMPONENT(Orvane::UpdateSystem);

namespace Orvane {

UpdateSystem* UpdateSystem::instance = nullptr;

namespace {

// Layer L is chosen by a mask when L has no bit outside it.
bool Selects(UpdateLayer mask, UpdateLayer layer) {
    // With the mask Update | LateUpdate (5), LateUpdate gives 4 & ~5 = 0 and is chosen, while
    // FixedUpdate gives 2 & ~5 = 2 and is not.
    return (static_cast<int32_t>(layer) & ~static_cast<int32_t>(mask)) == 0;
}

const char* LayerName(UpdateLayer layer) {
    switch (layer) {
    case UpdateLayer::Update:
        return "Update";
    case UpdateLayer::FixedUpdate:
        return "FixedUpdate";
    case UpdateLayer::LateUpdate:
        return "LateUpdate";
    case UpdateLayer::EndOfFrame:
        return "EndOfFrame";
    }
    return "?";
}

} // namespace

IUpdatable::~IUpdatable() {
    // The derived part is already gone here, so the containers may compare the address but must
    // not call the object. Without a live dispatcher there is no list to clean.
    if (UpdateSystem* system = UpdateSystem::Instance(); system && system->state) {
        for (UpdatableContainer& c : system->state->containers)
            c.Forget(this);
    }
}

// ---------------------------------------------------------------------------

void UpdatableContainer::Add(IUpdatable* object, std::shared_ptr<IUpdatable> keepAlive) {
    if (!object) return;
    objectsToAddToUpdate.push_back(Entry{object, std::move(keepAlive)});
}

void UpdatableContainer::Remove(IUpdatable* object) {
    if (!object) return;
    objectsToRemoveFromUpdate.push_back(object);
}

void UpdatableContainer::Update(float deltaTime) {
    // Objects released here may be destroyed; their destructors call Forget on these very lists, so
    // the last references are dropped only once the lists are consistent again.
    std::vector<std::shared_ptr<IUpdatable>> released;
    {
        std::vector<Entry> additions;
        additions.swap(objectsToAddToUpdate);
        for (Entry& e : additions)
            if (e.object) objectsToUpdate.push_back(std::move(e));
        std::vector<IUpdatable*> removals;
        removals.swap(objectsToRemoveFromUpdate);
        for (IUpdatable* r : removals) {
            if (!r) continue;
            // One request erases one entry: removing A from [A, B, A] leaves [B, A], and a second
            // request is needed for the other A.
            auto it = std::find_if(objectsToUpdate.begin(), objectsToUpdate.end(),
                                   [r](const Entry& e) { return e.object == r; });
            if (it == objectsToUpdate.end()) continue;
            // Moved out before the erase, so that erasing cannot destroy the object and re-enter
            // Forget while the vector is shifting its elements.
            if (it->keepAlive) released.push_back(std::move(it->keepAlive));
            objectsToUpdate.erase(it);
        }
        // Drops the entries Forget has blanked since the last pass; doing it here, before the
        // walk, keeps indexes stable during the walk.
        Compact();
    }
    // Destructors that run here can still blank entries after the compaction, and changes they
    // queue wait for the next pass.
    released.clear();

    // Registration during the walk only touches the pending lists, and a dying object only blanks its
    // entry, so indexes stay valid; the length is read once because nothing can append to this list.
    const size_t count = objectsToUpdate.size();
    for (size_t i = 0; i < count && i < objectsToUpdate.size(); ++i) {
        IUpdatable* object = objectsToUpdate[i].object;
        // The pointer is read afresh at each index because an earlier call in this walk may have
        // destroyed a later object. An exception leaves the loop and skips the rest, but the
        // queued changes have already been applied.
        if (object) object->UpdateObject(layer, deltaTime);
    }
}

std::vector<IUpdatable*> UpdatableContainer::Objects() const {
    std::vector<IUpdatable*> result;
    for (const Entry& e : objectsToUpdate)
        if (e.object) result.push_back(e.object);
    return result;
}

void UpdatableContainer::Forget(const IUpdatable* object) {
    for (Entry& e : objectsToUpdate)
        if (e.object == object) e.object = nullptr;
    for (Entry& e : objectsToAddToUpdate)
        if (e.object == object) e.object = nullptr;
    for (IUpdatable*& r : objectsToRemoveFromUpdate)
        if (r == object) r = nullptr;
}

void UpdatableContainer::Compact() {
    std::erase_if(objectsToUpdate, [](const Entry& e) { return e.object == nullptr; });
}

// ---------------------------------------------------------------------------

const std::vector<UpdateLayer>& UpdateSystem::Layers() {
    // Awake builds the containers in this order, which makes the Update container the front one
    // that Container falls back to.
    static const std::vector<UpdateLayer> layers = {UpdateLayer::Update, UpdateLayer::FixedUpdate,
                                                    UpdateLayer::LateUpdate, UpdateLayer::EndOfFrame};
    return layers;
}

UpdateSystem::~UpdateSystem() {
    Release();
}

void UpdateSystem::AddToUpdate(IUpdatable* object, UpdateLayer layers) {
    if (!instance || !object) return;
    for (UpdatableContainer& c : instance->state->containers)
        if (Selects(layers, c.Layer())) c.Add(object);
}

void UpdateSystem::AddToUpdate(std::shared_ptr<IUpdatable> object, UpdateLayer layers) {
    if (!instance || !object) return;
    // Each chosen container stores its own shared_ptr, so an object registered for two layers
    // stays alive until both have let go of it.
    for (UpdatableContainer& c : instance->state->containers)
        if (Selects(layers, c.Layer())) c.Add(object.get(), object);
}

void UpdateSystem::RemoveFromUpdate(IUpdatable* object, UpdateLayer layers) {
    if (!instance || !object) return;
    for (UpdatableContainer& c : instance->state->containers)
        if (Selects(layers, c.Layer())) c.Remove(object);
}

UpdatableContainer& UpdateSystem::Container(UpdateLayer layer) {
    for (UpdatableContainer& c : state->containers)
        if (c.Layer() == layer) return c;
    // A combined mask such as Update | LateUpdate equals no single layer and ends up here, with
    // the Update container. The state must exist, so call this only after Awake and before
    // Release.
    return state->containers.front();
}

void UpdateSystem::Awake() {
    // A second dispatcher leaves before it gets a state, so the first one and its registrations
    // stay untouched.
    if (instance && instance != this) {
        Engine::DestroyImmediate(&GetGameObject());
        return;
    }
    instance = this;
    GetGameObject().DontDestroyOnLoad();
    state = std::make_shared<State>();
    for (UpdateLayer layer : Layers())
        state->containers.emplace_back(layer);
}

void UpdateSystem::OnEnable() {
    if (instance == this) StartRoutine(EndOfFrameLoop());
}

Engine::Routine UpdateSystem::EndOfFrameLoop() {
    for (;;) {
        // The delta is read after the wait, so it belongs to the frame that is ending.
        co_await Engine::Wait::EndOfFrame();
        RunPass(UpdateLayer::EndOfFrame, Engine::Time::DeltaTime());
    }
}

void UpdateSystem::Update() {
    RunPass(UpdateLayer::Update, Engine::Time::DeltaTime());
}

void UpdateSystem::FixedUpdate() {
    RunPass(UpdateLayer::FixedUpdate, Engine::Time::FixedDeltaTime());
}

void UpdateSystem::LateUpdate() {
    RunPass(UpdateLayer::LateUpdate, Engine::Time::DeltaTime());
}

void UpdateSystem::RunPass(UpdateLayer layer, float deltaTime) {
    if (instance != this || !state) return;
    // If a callback destroys the dispatcher, Release moves the member away; this copy keeps the
    // container pointer below valid until the pass returns.
    std::shared_ptr<State> keep = state;
    UpdatableContainer* container = nullptr;
    for (UpdatableContainer& c : keep->containers)
        if (c.Layer() == layer) container = &c;
    if (!container) return;
    // Exceptions stop here because one escaping into EndOfFrameLoop would end that coroutine, and
    // with it the later end-of-frame passes.
    try {
        container->Update(deltaTime);
    } catch (const std::exception& e) {
        Engine::Log::Error("update pass {} ended early: {}", LayerName(layer), e.what());
    } catch (...) {
        Engine::Log::Error("update pass {} ended early: unknown exception", LayerName(layer));
    }
}

void UpdateSystem::OnDestroy() {
    Release();
}

void UpdateSystem::Release() {
    // Both OnDestroy and the destructor come here; the second call, or one from a rejected
    // duplicate, finds another instance value and does nothing.
    if (instance != this) return;
    instance = nullptr;
    // Kept objects die with the containers; their destructors see no dispatcher any more.
    std::shared_ptr<State> dropped = std::move(state);
    dropped.reset();
}

// ---------------------------------------------------------------------------

void GamePause::Pause() {
    Engine::Time::SetTimeScale(0.0f);
}

void GamePause::Unpause() {
    // Sets exactly 1 and does not restore an earlier scale: a scale of 0.5 before Pause comes back
    // as 1.
    Engine::Time::SetTimeScale(1.0f);
}

} // namespace Orvane
