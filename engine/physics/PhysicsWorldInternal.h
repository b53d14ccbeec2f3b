#pragma once
// Internal: the state behind PhysicsWorld, shared by its three parts:
// - PhysicsWorld.cpp: the public API, which checks every value it is given and resolves handles;
// - PhysicsWorldBullet.cpp: the customised Bullet world (no speculative contacts, bounces solved as
//   touching), continuous collision, the pair filter, the per-pair materials and the rebuild of a body's
//   Bullet objects from its colliders;
// - PhysicsWorldContacts.cpp: the walk over the manifolds after a step that yields the touching pairs
//   and their Enter and Exit events.
//
// A body is a BodyRecord holding a btRigidBody for its solid colliders and, when it has triggers, a
// companion btCollisionObject for them, posed with it. Both carry the record as their user pointer, the
// body slot as user index, which part they are as user index 2 and the pair filter's word as user
// index 3. Colliders are slots in one table; a body lists the slots of its enabled solid and trigger
// colliders in the child order of the Bullet shape built from them.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace Engine::Physics {

struct BodyRecord;

// Which Bullet object of a body a collision object is (stored in its user index 2).
constexpr int SolidPart = 0;   // the btRigidBody: solid colliders
constexpr int TriggerPart = 1; // a companion btCollisionObject: trigger colliders
constexpr uint32_t NoSlot = std::numeric_limits<uint32_t>::max();

inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(glm::vec3 p, glm::quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Value checks of the public API (PhysicsWorld.cpp): each returns a usable value and logs a warning
// naming `where` and the field when it had to replace the one given.
glm::quat CleanRotation(glm::quat q, const char* where);
float CleanExtent(float v, const char* where, const char* field);
float CleanRange(float v, float lo, float hi, float fallback, const char* where, const char* field);
glm::vec3 CleanVector(glm::vec3 v, glm::vec3 fallback, const char* where, const char* field);
PhysicsMaterial CleanMaterial(PhysicsMaterial m, const char* where);
ColliderDesc CleanCollider(ColliderDesc d, const char* where);
float CleanMass(float mass, const char* where);

/// The Bullet shape of one collider (PhysicsWorldBullet.cpp).
std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& d);

/// Bullet's own world with two changes for bouncing balls (PhysicsWorldBullet.cpp).
class BallFriendlyDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar) override;
    void solveConstraints(btContactSolverInfo& info) override;
    void saveKinematicState(btScalar timeStep) override;
};

/// Which pairs of Bullet objects may meet (PhysicsWorldBullet.cpp).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct ColliderRecord {
    uint32_t generation = 1;
    bool alive = false;
    uint32_t body = 0;
    ColliderDesc desc;
    std::unique_ptr<btCollisionShape> shape;
};

struct BodyRecord {
    PhysicsWorld::Impl* owner = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 1;
    bool alive = false;

    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    bool gravity = true;
    bool continuous = false;
    bool allowSleep = true;
    bool enabled = true;
    uint32_t group = 1;
    uint32_t mask = 0xFFFFFFFFu;
    uint64_t userValue = 0;

    std::unique_ptr<btRigidBody> rigid;         // holds pose and velocity even while out of the world
    std::unique_ptr<btCollisionObject> trigger; // trigger colliders, posed with the body
    std::unique_ptr<btCompoundShape> solidCompound, triggerCompound;
    std::vector<uint32_t> colliders; // every collider of the body, in creation order
    std::vector<uint32_t> solid;     // enabled solid colliders, in child order of the solid shape
    std::vector<uint32_t> triggers;  // enabled trigger colliders, in child order of the trigger shape
    bool rigidInWorld = false;
    bool triggerInWorld = false;
    bool dirty = false;
    bool teleportOnAdd = true; // next add starts from rest (no velocity from an old pose)
    btVector3 preStepVelocity{0, 0, 0};

    BodyHandle Handle() const { return {slot, generation}; }
    const std::vector<uint32_t>& Part(int part) const { return part == TriggerPart ? triggers : solid; }
};

// Collider slot of a contact or hit on one Bullet object: the child index for compound shapes, -1
// for a single shape.
inline uint32_t ColliderSlotAt(const BodyRecord& b, int part, int index) {
    const auto& list = b.Part(part);
    if (index < 0) return list.size() == 1 ? list[0] : NoSlot;
    return static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : NoSlot;
}

inline const BodyRecord* RecordOf(const btCollisionObject* o) {
    return static_cast<const BodyRecord*>(o->getUserPointer());
}

/// A pair of colliders touching after a step, with up to four of its contact points.
struct Pair {
    uint64_t key = 0;
    uint32_t colliderA = 0, colliderB = 0; // slots, A < B
    uint32_t bodyA = 0, bodyB = 0;
    bool trigger = false;
    uint8_t pointCount = 0;
    std::array<ContactPoint, 4> points{};
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BallFriendlyDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btEmptyShape emptyShape; // solid shape of a dynamic body that has only triggers

    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<ColliderRecord> colliders;
    std::vector<uint32_t> freeColliders;
    int liveBodies = 0;

    std::vector<uint32_t> dirtyBodies;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes; // freed once no body uses them
    std::vector<BodyRecord*> dynamicWithTriggers;
    bool triggerListDirty = false;

    std::vector<Pair> pairs;   // touching after the last step, sorted by key
    std::vector<Pair> scratch; // being collected
    std::vector<ContactEvent> events;

    explicit Impl(const WorldSettings& settings);
    ~Impl();

    BodyRecord* Resolve(BodyHandle h, const char* what);
    const BodyRecord* Resolve(BodyHandle h, const char* what) const {
        return const_cast<Impl*>(this)->Resolve(h, what);
    }
    ColliderRecord* Resolve(ColliderHandle h, const char* what);
    const ColliderRecord* Resolve(ColliderHandle h, const char* what) const {
        return const_cast<Impl*>(this)->Resolve(h, what);
    }
    ColliderHandle HandleOf(uint32_t colliderSlot) const {
        return {colliderSlot, colliders[colliderSlot].generation};
    }

    void MarkDirty(BodyRecord& b);
    void Flush();
    void Rebuild(BodyRecord& b);
    btCollisionShape* BuildShape(const std::vector<uint32_t>& list,
                                 std::unique_ptr<btCompoundShape>& compound);
    void AddToWorld(BodyRecord& b);
    void RemoveFromWorld(BodyRecord& b);
    void ApplyGravity(BodyRecord& b);
    void ApplyContinuous(BodyRecord& b);
    void WakeTouching(const BodyRecord& b);
    void ForgetPairsOfBody(uint32_t bodySlot);
    void ForgetPairsOfCollider(uint32_t colliderSlot);
    void Teleport(BodyRecord& b, const btTransform& t);
    void SyncDynamicTriggers();
    void CollectEvents();
    ContactEvent MakeEvent(const Pair& p, bool enter) const;
    glm::vec3 EventVelocity(const BodyRecord& b) const;
};

} // namespace Engine::Physics
