#pragma once
// The one per-frame dispatcher of the game, and the game's pause.
//
// Objects that need a tick implement IUpdatable and register with UpdateSystem for one or more layers
// (a bit mask of UpdateLayer). Each layer has a container whose pass runs once per frame (FixedUpdate:
// once per fixed step) and calls its objects in order of registration with the layer and the time
// delta in seconds: scaled frame time for Update, LateUpdate and EndOfFrame, the fixed step for
// FixedUpdate. Within a frame: fixed steps, Update, LateUpdate, then EndOfFrame after rendering.
//
// Registration changes are queued and applied at the start of the layer's next pass: additions first
// (in call order), then removals (each removes the first occurrence, nothing if absent). So an object
// added during a pass is first called in the next pass; one removed during a pass is still called in
// this pass if it comes later; add+remove before the next pass leaves it out; adding twice calls it
// twice per pass until removed twice. A registrant that throws ends that layer's pass for this frame
// (logged); the other layers and the next frame run normally.
//
// The dispatcher holds plain pointers and owns nothing, except objects registered through a shared_ptr
// (timers nobody else keeps), which it keeps alive while registered. An IUpdatable that is destroyed
// while registered is dropped from every list at once, so a forgotten registration is never called on a
// dead object. Calls made while no dispatcher exists are lost. Main thread only.
#include "engine/scene/ComponentRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvane {

enum class UpdateLayer : int32_t {
    Update = 1,
    FixedUpdate = 2,
    LateUpdate = 4,
    EndOfFrame = 8,
};

constexpr UpdateLayer operator|(UpdateLayer a, UpdateLayer b) {
    return static_cast<UpdateLayer>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

class IUpdatable {
public:
    /// Drops this object from every list of the dispatcher.
    virtual ~IUpdatable();
    /// Called by the pass of `updateLayer` (a single layer) with its time delta in seconds.
    virtual void UpdateObject(UpdateLayer updateLayer, float deltaTime) = 0;

protected:
    IUpdatable() = default;
    IUpdatable(const IUpdatable&) = default;
    IUpdatable& operator=(const IUpdatable&) = default;
};

/// The registered objects of one layer and its queued changes.
class UpdatableContainer {
public:
    explicit UpdatableContainer(UpdateLayer layer) : layer(layer) {}

    UpdateLayer Layer() const { return layer; }
    /// Queues an addition (no duplicate check).
    void Add(IUpdatable* object, std::shared_ptr<IUpdatable> keepAlive = nullptr);
    /// Queues a removal of the first occurrence (no membership check).
    void Remove(IUpdatable* object);
    /// One pass: apply additions, then removals, then call every object in order.
    void Update(float deltaTime);

    /// Registered objects, in call order (queued changes not yet applied).
    std::vector<IUpdatable*> Objects() const;
    /// Blanks every entry of a dying object (lists, pending additions and removals).
    void Forget(const IUpdatable* object);

private:
    struct Entry {
        IUpdatable* object = nullptr;
        std::shared_ptr<IUpdatable> keepAlive;
    };
    void Compact();

    UpdateLayer layer;
    std::vector<Entry> objectsToUpdate;
    std::vector<Entry> objectsToAddToUpdate;
    std::vector<IUpdatable*> objectsToRemoveFromUpdate;
};

class UpdateSystem : public Engine::Component {
    ENGINE_COMPONENT(UpdateSystem)
public:
    ~UpdateSystem() override;

    /// The live dispatcher, or nullptr.
    static UpdateSystem* Instance() { return instance; }
    /// Queues `object` for every layer whose bit is set in `layers`; nothing without a dispatcher.
    static void AddToUpdate(IUpdatable* object, UpdateLayer layers);
    /// The same, keeping the object alive while it stays registered.
    static void AddToUpdate(std::shared_ptr<IUpdatable> object, UpdateLayer layers);
    /// Queues a removal from every layer whose bit is set in `layers`.
    static void RemoveFromUpdate(IUpdatable* object, UpdateLayer layers);
    /// Every layer value in ascending order.
    static const std::vector<UpdateLayer>& Layers();

    /// The container of one layer.
    UpdatableContainer& Container(UpdateLayer layer);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class IUpdatable;
    struct State {
        std::vector<UpdatableContainer> containers;
    };
    void RunPass(UpdateLayer layer, float deltaTime);
    Engine::Routine EndOfFrameLoop();
    void Release();

    static UpdateSystem* instance;
    // Shared so that a pass keeps the containers alive even if the dispatcher dies during it.
    std::shared_ptr<State> state;
};

/// Stops and restarts game time for the whole game (the last call wins; nothing is counted).
class GamePause {
public:
    /// Sets the engine's time scale to 0: scaled deltas become 0, fixed steps and scaled animation stop.
    static void Pause();
    /// Sets the time scale back to 1.
    static void Unpause();
};

} // namespace Orvane
