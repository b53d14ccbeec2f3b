#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace Engine::Physics {

ContactEvent ContactEvent::Flipped() const {
    ContactEvent e = *this;
    std::swap(e.BodyA, e.BodyB);
    std::swap(e.ColliderA, e.ColliderB);
    std::swap(e.UserValueA, e.UserValueB);
    std::swap(e.BodyUserValueA, e.BodyUserValueB);
    e.RelativeVelocity = -RelativeVelocity;
    for (int i = 0; i < PointCount; ++i) {
        e.Points[i].PointOnA = Points[i].PointOnB;
        e.Points[i].PointOnB = Points[i].PointOnA;
        e.Points[i].Normal = -Points[i].Normal;
    }
    return e;
}

namespace {

// Which Bullet object of a body a collision object is (stored in its user index 2).
constexpr int SolidPart = 0;   // the btRigidBody: solid colliders
constexpr int TriggerPart = 1; // a companion btCollisionObject: trigger colliders
constexpr uint32_t NoSlot = std::numeric_limits<uint32_t>::max();

// Continuous collision: the swept sphere is the ball itself (a smaller one leaves the ball inside
// the wall at the clamp, and the push-out then changes its speed); sweeping starts once a step moves
// the body by more than half its inner radius, below which discrete contacts cannot miss a surface.
constexpr float CcdSweptRadiusFraction = 1.0f;
constexpr float CcdMotionThresholdFraction = 0.5f;

btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform ToBt(glm::vec3 p, glm::quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

const char* TypeName(BodyType t) {
    switch (t) {
    case BodyType::Static:
        return "static";
    case BodyType::Kinematic:
        return "kinematic";
    case BodyType::Dynamic:
        return "dynamic";
    }
    return "?";
}

// A unit rotation, or identity (with a warning) when the value cannot be one.
glm::quat CleanRotation(glm::quat q, const char* where) {
    float len = Finite(q) ? glm::length(q) : 0.0f;
    if (!(len > 1e-6f)) {
        Log::Warn("Physics: {}: rotation ({}, {}, {}, {}) is not a usable quaternion; using identity", where,
                  q.w, q.x, q.y, q.z);
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return q / len;
}

// A positive extent (box side or radius): abs of a negative, 1 for non-finite, at least 0.001.
float CleanExtent(float v, const char* where, const char* field) {
    constexpr float Smallest = 0.001f;
    if (!Finite(v)) {
        Log::Warn("Physics: {}: {} is {}; using 1", where, field, v);
        return 1.0f;
    }
    if (v < 0.0f) {
        Log::Warn("Physics: {}: {} is negative ({}); using {}", where, field, v, -v);
        v = -v;
    }
    if (v < Smallest) {
        Log::Warn("Physics: {}: {} is {}, too small; using {}", where, field, v, Smallest);
        v = Smallest;
    }
    return v;
}

float CleanRange(float v, float lo, float hi, float fallback, const char* where, const char* field) {
    if (!Finite(v)) {
        Log::Warn("Physics: {}: {} is {}; using {}", where, field, v, fallback);
        return fallback;
    }
    if (v < lo || v > hi) {
        float c = std::clamp(v, lo, hi);
        Log::Warn("Physics: {}: {} is {}, outside [{}, {}]; using {}", where, field, v, lo, hi, c);
        return c;
    }
    return v;
}

glm::vec3 CleanVector(glm::vec3 v, glm::vec3 fallback, const char* where, const char* field) {
    if (!Finite(v)) {
        Log::Warn("Physics: {}: {} ({}, {}, {}) is not finite; using ({}, {}, {})", where, field, v.x, v.y,
                  v.z, fallback.x, fallback.y, fallback.z);
        return fallback;
    }
    return v;
}

PhysicsMaterial CleanMaterial(PhysicsMaterial m, const char* where) {
    m.Friction = CleanRange(m.Friction, 0.0f, 1e6f, 0.6f, where, "friction");
    m.Bounciness = CleanRange(m.Bounciness, 0.0f, 1.0f, 0.0f, where, "bounciness");
    return m;
}

ColliderDesc CleanCollider(ColliderDesc d, const char* where) {
    d.Center = CleanVector(d.Center, glm::vec3(0.0f), where, "center");
    d.Rotation = CleanRotation(d.Rotation, where);
    if (d.Shape == ColliderShape::Box) {
        d.Size.x = CleanExtent(d.Size.x, where, "box size x");
        d.Size.y = CleanExtent(d.Size.y, where, "box size y");
        d.Size.z = CleanExtent(d.Size.z, where, "box size z");
    } else {
        d.Radius = CleanExtent(d.Radius, where, "sphere radius");
    }
    d.Material = CleanMaterial(d.Material, where);
    return d;
}

float CleanMass(float mass, const char* where) {
    if (!Finite(mass) || !(mass > 0.0f)) {
        Log::Warn("Physics: {}: mass {} is not a positive number; using 1", where, mass);
        return 1.0f;
    }
    return mass;
}

bool SameGeometry(const ColliderDesc& a, const ColliderDesc& b) {
    return a.Shape == b.Shape && a.Center == b.Center && a.Rotation == b.Rotation && a.Size == b.Size &&
           a.Radius == b.Radius && a.IsTrigger == b.IsTrigger && a.Enabled == b.Enabled;
}

bool AtBodyOrigin(const ColliderDesc& d) {
    return d.Center == glm::vec3(0.0f) && std::abs(std::abs(d.Rotation.w) - 1.0f) < 1e-6f;
}

// Inner radius of a collider: the largest sphere around its centre that stays inside it.
float InnerRadius(const ColliderDesc& d) {
    return d.Shape == ColliderShape::Sphere ? d.Radius : 0.5f * std::min({d.Size.x, d.Size.y, d.Size.z});
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& d) {
    if (d.Shape == ColliderShape::Sphere) return std::make_unique<btSphereShape>(d.Radius);
    btVector3 half = ToBt(d.Size * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps the outer size and rounds the corners by the margin; keep it inside small boxes.
    box->setMargin(std::min(btScalar(0.04), half.minAxis() * btScalar(0.5)));
    return box;
}

float Combine(float a, float b, CombineMode ma, CombineMode mb) {
    switch (std::max(ma, mb)) {
    case CombineMode::Average:
        return 0.5f * (a + b);
    case CombineMode::Minimum:
        return std::min(a, b);
    case CombineMode::Multiply:
        return a * b;
    case CombineMode::Maximum:
        return std::max(a, b);
    }
    return a;
}

// Bullet's own world with two changes for bouncing balls.
class BallFriendlyDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // No speculative contacts: they stop a fast body short of a surface with zero restitution, so a
    // CCD ball would lose the normal part of its speed at every bounce. Motion clamping in
    // integrateTransforms stays, and the ordinary contact of the next step does the bounce.
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

    // A contact found a hair apart (within the contact margin) is solved by Bullet as "close the gap
    // this step": gap/dt comes off its bounce, up to 0.3 units/s per bounce for a small ball. A
    // bouncing contact is solved as touching instead; the ball turns at most that hair early.
    void solveConstraints(btContactSolverInfo& info) override {
        btDispatcher* d = getDispatcher();
        btPersistentManifold** manifolds = d->getInternalManifoldPointer();
        for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = manifolds[i];
            for (int k = 0, points = m->getNumContacts(); k < points; ++k) {
                btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.m_distance1 > 0 && pt.m_combinedRestitution > 0) pt.m_distance1 = 0;
            }
        }
        btDiscreteDynamicsWorld::solveConstraints(info);
    }
};

} // namespace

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

namespace {

// Collider slot of a contact or hit on one Bullet object: the child index for compound shapes, -1
// for a single shape.
uint32_t ColliderSlotAt(const BodyRecord& b, int part, int index) {
    const auto& list = b.Part(part);
    if (index < 0) return list.size() == 1 ? list[0] : NoSlot;
    return static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : NoSlot;
}

const BodyRecord* RecordOf(const btCollisionObject* o) {
    return static_cast<const BodyRecord*>(o->getUserPointer());
}

// Which pairs of Bullet objects may touch, by kind, as bits kept in each object's user index 3 so
// the broadphase filter reads nothing beyond the two objects (it runs for every candidate pair, and
// the block's neighbouring cubes make many): solid-solid needs a dynamic side, a trigger pair needs a
// side that is not static. The low byte is the object's kind, the next byte the kinds it accepts.
enum Kind : int {
    KindMoving = 1,         // dynamic solid, or trigger of a kinematic or dynamic body: touches all
    KindKinematicSolid = 2, // the block's cubes
    KindStaticSolid = 4,    // walls
    KindStaticTrigger = 8,  // zones
};

int FilterWord(const BodyRecord& b, int part) {
    int kind = 0, accepts = 0;
    if (part == TriggerPart) {
        kind = b.type == BodyType::Static ? KindStaticTrigger : KindMoving;
    } else if (!b.solid.empty()) { // an empty solid part is a placeholder: no kind, touches nothing
        kind = b.type == BodyType::Dynamic     ? KindMoving
               : b.type == BodyType::Kinematic ? KindKinematicSolid
                                               : KindStaticSolid;
    }
    switch (kind) {
    case KindMoving:
        accepts = KindMoving | KindKinematicSolid | KindStaticSolid | KindStaticTrigger;
        break;
    case KindKinematicSolid:
        accepts = KindMoving | KindStaticTrigger;
        break;
    case KindStaticSolid:
        accepts = KindMoving;
        break;
    case KindStaticTrigger:
        accepts = KindMoving | KindKinematicSolid;
        break;
    default:
        break;
    }
    return kind | accepts << 8;
}

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (o0->getUserPointer() == o1->getUserPointer()) return false; // two parts of one body
        const int w0 = o0->getUserIndex3(), w1 = o1->getUserIndex3();
        return (w0 & (w1 >> 8) & 0xFF) && (w1 & (w0 >> 8) & 0xFF);
    }
};

struct Pair {
    uint64_t key = 0;
    uint32_t colliderA = 0, colliderB = 0; // slots, A < B
    uint32_t bodyA = 0, bodyB = 0;
    bool trigger = false;
    uint8_t pointCount = 0;
    std::array<ContactPoint, 4> points{};
};

} // namespace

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

namespace {

// Per-point material: Bullet calls this for every contact point it adds or refreshes on objects that
// carry CF_CUSTOM_MATERIAL_CALLBACK (all of ours); it overrides Bullet's product rule.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    const BodyRecord* b0 = RecordOf(o0);
    const BodyRecord* b1 = RecordOf(o1);
    if (!b0 || !b1) return false;
    uint32_t c0 = ColliderSlotAt(*b0, o0->getUserIndex2(), index0);
    uint32_t c1 = ColliderSlotAt(*b1, o1->getUserIndex2(), index1);
    if (c0 == NoSlot || c1 == NoSlot) return false;
    const PhysicsMaterial& m0 = b0->owner->colliders[c0].desc.Material;
    const PhysicsMaterial& m1 = b1->owner->colliders[c1].desc.Material;
    cp.m_combinedFriction = Combine(m0.Friction, m1.Friction, m0.FrictionCombine, m1.FrictionCombine);
    cp.m_combinedRestitution = Combine(m0.Bounciness, m1.Bounciness, m0.BounceCombine, m1.BounceCombine);
    return true;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    bool hitTriggers;
    int childIndex = -1;
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool hitTriggers)
        : ClosestRayResultCallback(from, to), mask(mask), hitTriggers(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const BodyRecord* b = RecordOf(o);
        if (!b) return false;
        return o->getUserIndex2() == TriggerPart ? hitTriggers : !b->solid.empty();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    uint32_t mask;
    bool hitTriggers;
    int childIndex = -1;
    SweepCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool hitTriggers)
        : ClosestConvexResultCallback(from, to), mask(mask), hitTriggers(hitTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const BodyRecord* b = RecordOf(o);
        if (!b) return false;
        return o->getUserIndex2() == TriggerPart ? hitTriggers : !b->solid.empty();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

int liveWorlds = 0;

} // namespace

PhysicsWorld::Impl::Impl(const WorldSettings& settings) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static bodies only move when teleported, and Teleport refreshes their bounds itself.
    world.setForceUpdateAllAabbs(false);
    glm::vec3 g = CleanVector(settings.Gravity, glm::vec3(0.0f, -9.81f, 0.0f), "PhysicsWorld", "gravity");
    world.setGravity(ToBt(g));
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = settings.SolverIterations > 0 ? settings.SolverIterations : 10;
    if (settings.SolverIterations <= 0)
        Log::Warn("Physics: PhysicsWorld: solver iterations {} is not positive; using 10",
                  settings.SolverIterations);
    // Push overlapping bodies apart by position only (split impulse) at any depth, so resolving a
    // penetration never adds speed: a restitution-1 ball keeps its speed exactly.
    info.m_splitImpulse = 1;
    info.m_splitImpulsePenetrationThreshold = 0.0f;
    gContactAddedCallback = &CombineMaterials;
    ++liveWorlds;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        if (b && b->alive) RemoveFromWorld(*b);
    if (--liveWorlds == 0 && gContactAddedCallback == &CombineMaterials) gContactAddedCallback = nullptr;
}

BodyRecord* PhysicsWorld::Impl::Resolve(BodyHandle h, const char* what) {
    if (h.Generation != 0 && h.Index < bodies.size()) {
        BodyRecord* b = bodies[h.Index].get();
        if (b->alive && b->generation == h.Generation) return b;
    }
    if (what)
        Log::Warn("Physics: {}: body handle ({}, {}) is null or stale; ignored", what, h.Index, h.Generation);
    return nullptr;
}

ColliderRecord* PhysicsWorld::Impl::Resolve(ColliderHandle h, const char* what) {
    if (h.Generation != 0 && h.Index < colliders.size()) {
        ColliderRecord& c = colliders[h.Index];
        if (c.alive && c.generation == h.Generation) return &c;
    }
    if (what)
        Log::Warn("Physics: {}: collider handle ({}, {}) is null or stale; ignored", what, h.Index,
                  h.Generation);
    return nullptr;
}

void PhysicsWorld::Impl::MarkDirty(BodyRecord& b) {
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies.push_back(b.slot);
}

void PhysicsWorld::Impl::Flush() {
    if (!dirtyBodies.empty()) {
        // Rebuild may not add to the list, but iterate by index anyway.
        for (size_t i = 0; i < dirtyBodies.size(); ++i) {
            BodyRecord& b = *bodies[dirtyBodies[i]];
            if (b.alive && b.dirty) Rebuild(b);
        }
        dirtyBodies.clear();
    }
    retiredShapes.clear();
}

btCollisionShape* PhysicsWorld::Impl::BuildShape(const std::vector<uint32_t>& list,
                                                 std::unique_ptr<btCompoundShape>& compound) {
    if (list.empty()) {
        compound.reset();
        return &emptyShape;
    }
    if (list.size() == 1 && AtBodyOrigin(colliders[list[0]].desc)) {
        // A single centred shape stays convex, which Bullet's continuous collision needs.
        compound.reset();
        return colliders[list[0]].shape.get();
    }
    auto c = std::make_unique<btCompoundShape>(true, static_cast<int>(list.size()));
    for (uint32_t slot : list) {
        const ColliderRecord& r = colliders[slot];
        c->addChildShape(ToBt(r.desc.Center, r.desc.Rotation), r.shape.get());
    }
    compound = std::move(c);
    return compound.get();
}

void PhysicsWorld::Impl::Rebuild(BodyRecord& b) {
    b.dirty = false;
    WakeTouching(b);
    RemoveFromWorld(b);

    b.solid.clear();
    b.triggers.clear();
    for (uint32_t slot : b.colliders) {
        const ColliderRecord& c = colliders[slot];
        if (!c.desc.Enabled) continue;
        (c.desc.IsTrigger ? b.triggers : b.solid).push_back(slot);
    }

    btRigidBody& r = *b.rigid;
    r.setCollisionShape(BuildShape(b.solid, b.solidCompound));
    int flags = (r.getCollisionFlags() &
                 ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT)) |
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);
    if (b.type == BodyType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        r.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        r.setMassProps(b.mass, inertia);
    } else {
        r.setMassProps(0, btVector3(0, 0, 0));
    }
    r.updateInertiaTensor();
    ApplyGravity(b);
    ApplyContinuous(b);
    if (b.teleportOnAdd) {
        r.setInterpolationWorldTransform(r.getWorldTransform());
        b.teleportOnAdd = false;
    }
    switch (b.type) {
    case BodyType::Static:
        r.forceActivationState(ACTIVE_TAG);
        break; // addRigidBody puts it to sleep
    case BodyType::Kinematic:
        r.forceActivationState(DISABLE_DEACTIVATION);
        break;
    case BodyType::Dynamic:
        r.forceActivationState(b.allowSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        r.setDeactivationTime(0);
        break;
    }

    if (b.triggers.empty()) {
        b.trigger.reset();
        b.triggerCompound.reset();
    } else {
        if (!b.trigger) {
            b.trigger = std::make_unique<btCollisionObject>();
            b.trigger->setUserPointer(&b);
            b.trigger->setUserIndex(static_cast<int>(b.slot));
            b.trigger->setUserIndex2(TriggerPart);
        }
        btCollisionObject& t = *b.trigger;
        t.setCollisionShape(BuildShape(b.triggers, b.triggerCompound));
        t.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                            (b.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                        : btCollisionObject::CF_KINEMATIC_OBJECT));
        t.setWorldTransform(r.getWorldTransform());
        t.setInterpolationWorldTransform(r.getWorldTransform());
        t.forceActivationState(b.type == BodyType::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    }
    r.setUserIndex3(FilterWord(b, SolidPart));
    if (b.trigger) b.trigger->setUserIndex3(FilterWord(b, TriggerPart));
    triggerListDirty = true;
    if (b.enabled) AddToWorld(b);
}

void PhysicsWorld::Impl::AddToWorld(BodyRecord& b) {
    if (!b.solid.empty() || b.type == BodyType::Dynamic) {
        world.addRigidBody(b.rigid.get(), static_cast<int>(b.group), static_cast<int>(b.mask));
        b.rigidInWorld = true;
    }
    if (b.trigger) {
        world.addCollisionObject(b.trigger.get(), static_cast<int>(b.group), static_cast<int>(b.mask));
        b.triggerInWorld = true;
    }
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyRecord& b) {
    if (b.rigidInWorld) world.removeRigidBody(b.rigid.get());
    if (b.triggerInWorld) world.removeCollisionObject(b.trigger.get());
    b.rigidInWorld = b.triggerInWorld = false;
}

void PhysicsWorld::Impl::ApplyGravity(BodyRecord& b) {
    btRigidBody& r = *b.rigid;
    if (b.gravity) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(world.getGravity());
    } else {
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::ApplyContinuous(BodyRecord& b) {
    btRigidBody& r = *b.rigid;
    bool eligible = b.solid.size() == 1 && !b.solidCompound;
    if (!b.continuous || b.type != BodyType::Dynamic || !eligible) {
        if (b.continuous && b.type == BodyType::Dynamic)
            Log::Debug("Physics: body {} asks for continuous collision but is not one centred collider; "
                       "using discrete collision",
                       b.slot);
        r.setCcdMotionThreshold(0);
        r.setCcdSweptSphereRadius(0);
        return;
    }
    float inner = InnerRadius(colliders[b.solid[0]].desc);
    r.setCcdSweptSphereRadius(inner * CcdSweptRadiusFraction);
    r.setCcdMotionThreshold(inner * CcdMotionThresholdFraction);
}

void PhysicsWorld::Impl::WakeTouching(const BodyRecord& b) {
    for (const Pair& p : pairs) {
        uint32_t other = p.bodyA == b.slot ? p.bodyB : p.bodyB == b.slot ? p.bodyA : NoSlot;
        if (other != NoSlot && bodies[other]->type == BodyType::Dynamic) bodies[other]->rigid->activate(true);
    }
}

void PhysicsWorld::Impl::ForgetPairsOfBody(uint32_t bodySlot) {
    std::erase_if(pairs, [&](const Pair& p) { return p.bodyA == bodySlot || p.bodyB == bodySlot; });
}

void PhysicsWorld::Impl::ForgetPairsOfCollider(uint32_t colliderSlot) {
    std::erase_if(pairs,
                  [&](const Pair& p) { return p.colliderA == colliderSlot || p.colliderB == colliderSlot; });
}

void PhysicsWorld::Impl::Teleport(BodyRecord& b, const btTransform& t) {
    btRigidBody& r = *b.rigid;
    r.setWorldTransform(t);
    r.setInterpolationWorldTransform(t);
    if (b.trigger) {
        b.trigger->setWorldTransform(t);
        b.trigger->setInterpolationWorldTransform(t);
    }
    if (b.type == BodyType::Dynamic) r.activate(true);
    // Refresh the bounds now so that queries see the new place before the next step.
    if (b.rigidInWorld) world.updateSingleAabb(&r);
    if (b.triggerInWorld) world.updateSingleAabb(b.trigger.get());
}

void PhysicsWorld::Impl::SyncDynamicTriggers() {
    if (triggerListDirty) {
        dynamicWithTriggers.clear();
        for (auto& b : bodies)
            if (b->alive && b->trigger && b->type == BodyType::Dynamic)
                dynamicWithTriggers.push_back(b.get());
        triggerListDirty = false;
    }
    for (BodyRecord* b : dynamicWithTriggers)
        b->trigger->setWorldTransform(b->rigid->getWorldTransform());
}

glm::vec3 PhysicsWorld::Impl::EventVelocity(const BodyRecord& b) const {
    switch (b.type) {
    case BodyType::Dynamic:
        return ToGlm(b.preStepVelocity);
    case BodyType::Kinematic:
        return ToGlm(b.rigid->getLinearVelocity()); // its motion during this step
    case BodyType::Static:
        break;
    }
    return glm::vec3(0.0f);
}

ContactEvent PhysicsWorld::Impl::MakeEvent(const Pair& p, bool enter) const {
    const BodyRecord& a = *bodies[p.bodyA];
    const BodyRecord& b = *bodies[p.bodyB];
    ContactEvent e;
    if (p.trigger)
        e.Type = enter ? ContactEventType::TriggerEnter : ContactEventType::TriggerExit;
    else
        e.Type = enter ? ContactEventType::CollisionEnter : ContactEventType::CollisionExit;
    e.BodyA = a.Handle();
    e.BodyB = b.Handle();
    e.ColliderA = HandleOf(p.colliderA);
    e.ColliderB = HandleOf(p.colliderB);
    e.UserValueA = colliders[p.colliderA].desc.UserValue;
    e.UserValueB = colliders[p.colliderB].desc.UserValue;
    e.BodyUserValueA = a.userValue;
    e.BodyUserValueB = b.userValue;
    if (enter && !p.trigger) {
        e.RelativeVelocity = EventVelocity(a) - EventVelocity(b);
        e.PointCount = p.pointCount;
        e.Points = p.points;
    }
    return e;
}

void PhysicsWorld::Impl::CollectEvents() {
    scratch.clear();
    const int count = dispatcher.getNumManifolds();
    btPersistentManifold** manifolds = dispatcher.getInternalManifoldPointer();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = manifolds[i];
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const BodyRecord* b0 = RecordOf(o0);
        const BodyRecord* b1 = RecordOf(o1);
        if (!b0 || !b1) continue;
        const int part0 = o0->getUserIndex2(), part1 = o1->getUserIndex2();
        // Trigger overlaps are often deep, and a deep box-box manifold keeps points whose normal came
        // from the far side: they never fall beyond the breaking distance, so the pair would look
        // touching until the bounding boxes part. Nothing solves trigger contacts, so start each
        // step's trigger manifolds empty and read only what that step found.
        const bool triggerPair = part0 == TriggerPart || part1 == TriggerPart;
        const size_t first = scratch.size();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            uint32_t c0 = ColliderSlotAt(*b0, part0, pt.m_index0);
            uint32_t c1 = ColliderSlotAt(*b1, part1, pt.m_index1);
            if (c0 == NoSlot || c1 == NoSlot) continue;
            const bool swap = c1 < c0;
            const uint64_t key = swap ? (uint64_t(c1) << 32 | c0) : (uint64_t(c0) << 32 | c1);
            // Points of one manifold almost always belong to one pair; look among this manifold's.
            Pair* pair = nullptr;
            for (size_t j = first; j < scratch.size(); ++j)
                if (scratch[j].key == key) pair = &scratch[j];
            if (!pair) {
                pair = &scratch.emplace_back();
                pair->key = key;
                pair->colliderA = swap ? c1 : c0;
                pair->colliderB = swap ? c0 : c1;
                pair->bodyA = swap ? b1->slot : b0->slot;
                pair->bodyB = swap ? b0->slot : b1->slot;
                pair->trigger = triggerPair;
            }
            if (pair->pointCount < pair->points.size()) {
                // Bullet's normal points from body 1 towards body 0.
                ContactPoint& cp = pair->points[pair->pointCount++];
                glm::vec3 onA = ToGlm(pt.getPositionWorldOnA()), onB = ToGlm(pt.getPositionWorldOnB());
                glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
                cp.PointOnA = swap ? onB : onA;
                cp.PointOnB = swap ? onA : onB;
                cp.Normal = swap ? -n : n;
                cp.Separation = pt.getDistance();
            }
        }
        // When both sides sleep Bullet skips the pair next step, so its points must stay.
        if (triggerPair && (o0->isActive() || o1->isActive())) m->clearManifold();
    }
    std::sort(scratch.begin(), scratch.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    // A pair split over two manifolds would appear twice; keep the first.
    scratch.erase(std::unique(scratch.begin(), scratch.end(),
                              [](const Pair& a, const Pair& b) { return a.key == b.key; }),
                  scratch.end());

    size_t i = 0, j = 0;
    while (i < scratch.size() || j < pairs.size()) {
        if (j == pairs.size() || (i < scratch.size() && scratch[i].key < pairs[j].key)) {
            events.push_back(MakeEvent(scratch[i++], true));
        } else if (i == scratch.size() || pairs[j].key < scratch[i].key) {
            events.push_back(MakeEvent(pairs[j++], false));
        } else {
            ++i;
            ++j;
        }
    }
    pairs.swap(scratch);
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl;
    w.events.clear();
    if (!Finite(dt) || !(dt > 0.0f)) {
        Log::Warn("Physics: Step: time step {} is not a positive number; step skipped", dt);
        return;
    }
    w.Flush();
    auto& moving = w.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        auto* b = static_cast<BodyRecord*>(moving[i]->getUserPointer());
        b->preStepVelocity = moving[i]->getLinearVelocity();
    }
    // Variable-step mode: exactly one internal step of dt (no accumulator, no interpolation).
    w.world.stepSimulation(dt, 0, dt);
    w.SyncDynamicTriggers();
    w.CollectEvents();
}

const std::vector<ContactEvent>& PhysicsWorld::Events() const {
    return impl->events;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    if (!Finite(gravity)) {
        Log::Warn("Physics: SetGravity: ({}, {}, {}) is not finite; ignored", gravity.x, gravity.y,
                  gravity.z);
        return;
    }
    impl->world.setGravity(ToBt(gravity));
    // Bullet skips sleeping bodies; set every body that uses gravity.
    for (auto& b : impl->bodies)
        if (b->alive && b->gravity && b->type == BodyType::Dynamic) impl->ApplyGravity(*b);
}

glm::vec3 PhysicsWorld::GetGravity() const {
    return ToGlm(impl->world.getGravity());
}

int PhysicsWorld::BodyCount() const {
    return impl->liveBodies;
}

int PhysicsWorld::TouchingPairCount() const {
    return static_cast<int>(impl->pairs.size());
}

BodyHandle PhysicsWorld::CreateBody(const BodyDesc& in) {
    Impl& w = *impl;
    uint32_t slot;
    if (!w.freeBodies.empty()) {
        slot = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        slot = static_cast<uint32_t>(w.bodies.size());
        w.bodies.push_back(std::make_unique<BodyRecord>());
    }
    BodyRecord& b = *w.bodies[slot];
    uint32_t generation = b.generation;
    b = BodyRecord{};
    b.owner = &w;
    b.slot = slot;
    b.generation = generation;
    b.alive = true;
    b.type = in.Type;
    b.mass = CleanMass(in.Mass, "CreateBody");
    b.gravity = in.UseGravity;
    b.continuous = in.Continuous;
    b.allowSleep = in.AllowSleep;
    b.enabled = in.Enabled;
    b.group = in.Group;
    b.mask = in.Mask;
    b.userValue = in.UserValue;

    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &w.emptyShape);
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b);
    b.rigid->setUserIndex(static_cast<int>(slot));
    b.rigid->setUserIndex2(SolidPart);
    glm::vec3 pos = CleanVector(in.Position, glm::vec3(0.0f), "CreateBody", "position");
    glm::quat rot = CleanRotation(in.Rotation, "CreateBody");
    b.rigid->setWorldTransform(ToBt(pos, rot));
    b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
    b.rigid->setLinearFactor(
        ToBt(CleanVector(in.LinearFactor, glm::vec3(1.0f), "CreateBody", "linear factor")));
    b.rigid->setAngularFactor(
        ToBt(CleanVector(in.AngularFactor, glm::vec3(1.0f), "CreateBody", "angular factor")));
    b.rigid->setDamping(CleanRange(in.LinearDamping, 0.0f, 1.0f, 0.0f, "CreateBody", "linear damping"),
                        CleanRange(in.AngularDamping, 0.0f, 1.0f, 0.0f, "CreateBody", "angular damping"));
    b.rigid->setFriction(0);
    b.rigid->setRestitution(0);
    if (b.type == BodyType::Dynamic) {
        glm::vec3 v = CleanVector(in.LinearVelocity, glm::vec3(0.0f), "CreateBody", "linear velocity");
        glm::vec3 av = CleanVector(in.AngularVelocity, glm::vec3(0.0f), "CreateBody", "angular velocity");
        b.rigid->setLinearVelocity(ToBt(v) * b.rigid->getLinearFactor());
        b.rigid->setAngularVelocity(ToBt(av) * b.rigid->getAngularFactor());
    }
    ++w.liveBodies;
    w.MarkDirty(b);
    return b.Handle();
}

void PhysicsWorld::DestroyBody(BodyHandle h) {
    Impl& w = *impl;
    BodyRecord* b = w.Resolve(h, "DestroyBody");
    if (!b) return;
    w.WakeTouching(*b);
    w.RemoveFromWorld(*b);
    w.ForgetPairsOfBody(b->slot);
    for (uint32_t slot : b->colliders) {
        ColliderRecord& c = w.colliders[slot];
        c.alive = false;
        c.shape.reset();
        c.generation = c.generation + 1 == 0 ? 1 : c.generation + 1;
        w.freeColliders.push_back(slot);
    }
    b->colliders.clear();
    b->solid.clear();
    b->triggers.clear();
    b->rigid.reset();
    b->trigger.reset();
    b->solidCompound.reset();
    b->triggerCompound.reset();
    b->alive = false;
    b->dirty = false;
    b->generation = b->generation + 1 == 0 ? 1 : b->generation + 1;
    w.freeBodies.push_back(b->slot);
    w.triggerListDirty = true;
    --w.liveBodies;
}

bool PhysicsWorld::IsValid(BodyHandle h) const {
    return impl->Resolve(h, nullptr) != nullptr;
}

void PhysicsWorld::SetEnabled(BodyHandle h, bool enabled) {
    Impl& w = *impl;
    BodyRecord* b = w.Resolve(h, "SetEnabled");
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    if (enabled) {
        b->teleportOnAdd = true;
        w.MarkDirty(*b);
    } else {
        w.WakeTouching(*b);
        w.RemoveFromWorld(*b);
        w.ForgetPairsOfBody(b->slot);
    }
}

bool PhysicsWorld::IsEnabled(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "IsEnabled");
    return b && b->enabled;
}

void PhysicsWorld::SetBodyType(BodyHandle h, BodyType type) {
    BodyRecord* b = impl->Resolve(h, "SetBodyType");
    if (!b || b->type == type) return;
    // A kinematic body's velocity only described its last move; neither side keeps it.
    if (b->type == BodyType::Kinematic || type != BodyType::Dynamic) {
        b->rigid->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    b->type = type;
    b->teleportOnAdd = true;
    impl->MarkDirty(*b);
}

BodyType PhysicsWorld::GetBodyType(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "GetBodyType");
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::SetKinematic(BodyHandle h, bool kinematic) {
    SetBodyType(h, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

bool PhysicsWorld::IsKinematic(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "IsKinematic");
    return b && b->type == BodyType::Kinematic;
}

void PhysicsWorld::SetPose(BodyHandle h, glm::vec3 position, glm::quat rotation) {
    BodyRecord* b = impl->Resolve(h, "SetPose");
    if (!b) return;
    if (!Finite(position)) {
        Log::Warn("Physics: SetPose: position ({}, {}, {}) is not finite; ignored", position.x, position.y,
                  position.z);
        return;
    }
    impl->Teleport(*b, ToBt(position, CleanRotation(rotation, "SetPose")));
}

void PhysicsWorld::SetPosition(BodyHandle h, glm::vec3 position) {
    const BodyRecord* b = impl->Resolve(h, "SetPosition");
    if (b) SetPose(h, position, ToGlm(b->rigid->getWorldTransform().getRotation()));
}

void PhysicsWorld::SetRotation(BodyHandle h, glm::quat rotation) {
    const BodyRecord* b = impl->Resolve(h, "SetRotation");
    if (b) SetPose(h, ToGlm(b->rigid->getWorldTransform().getOrigin()), rotation);
}

void PhysicsWorld::MoveKinematic(BodyHandle h, glm::vec3 position, glm::quat rotation) {
    BodyRecord* b = impl->Resolve(h, "MoveKinematic");
    if (!b) return;
    if (b->type != BodyType::Kinematic) {
        SetPose(h, position, rotation);
        return;
    }
    if (!Finite(position) || !Finite(rotation)) {
        Log::Warn("Physics: MoveKinematic: pose is not finite; ignored");
        return;
    }
    // Bullet derives the body's velocity for the step from its last pose to this one.
    btTransform t(ToBt(rotation), ToBt(position));
    b->rigid->setWorldTransform(t);
    if (b->trigger) b->trigger->setWorldTransform(t);
}

glm::vec3 PhysicsWorld::GetPosition(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "GetPosition");
    return b ? ToGlm(b->rigid->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::GetRotation(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "GetRotation");
    return b ? ToGlm(b->rigid->getWorldTransform().getRotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::SetLinearVelocity(BodyHandle h, glm::vec3 v) {
    BodyRecord* b = impl->Resolve(h, "SetLinearVelocity");
    if (!b) return;
    if (b->type != BodyType::Dynamic) {
        Log::Warn("Physics: SetLinearVelocity: body {} is {}; ignored", h.Index, TypeName(b->type));
        return;
    }
    if (!Finite(v)) {
        Log::Warn("Physics: SetLinearVelocity: ({}, {}, {}) is not finite; ignored", v.x, v.y, v.z);
        return;
    }
    // Bullet integrates the velocity as given; locked axes must not move.
    b->rigid->setLinearVelocity(ToBt(v) * b->rigid->getLinearFactor());
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetLinearVelocity(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "GetLinearVelocity");
    if (!b || b->type == BodyType::Static) return glm::vec3(0.0f);
    return ToGlm(b->rigid->getLinearVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyHandle h, glm::vec3 v) {
    BodyRecord* b = impl->Resolve(h, "SetAngularVelocity");
    if (!b) return;
    if (b->type != BodyType::Dynamic) {
        Log::Warn("Physics: SetAngularVelocity: body {} is {}; ignored", h.Index, TypeName(b->type));
        return;
    }
    if (!Finite(v)) {
        Log::Warn("Physics: SetAngularVelocity: ({}, {}, {}) is not finite; ignored", v.x, v.y, v.z);
        return;
    }
    b->rigid->setAngularVelocity(ToBt(v) * b->rigid->getAngularFactor());
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "GetAngularVelocity");
    if (!b || b->type == BodyType::Static) return glm::vec3(0.0f);
    return ToGlm(b->rigid->getAngularVelocity());
}

void PhysicsWorld::AddImpulse(BodyHandle h, glm::vec3 impulse) {
    BodyRecord* b = impl->Resolve(h, "AddImpulse");
    if (!b) return;
    if (b->type != BodyType::Dynamic || !Finite(impulse)) {
        Log::Warn("Physics: AddImpulse: body {} is {} or the impulse is not finite; ignored", h.Index,
                  TypeName(b->type));
        return;
    }
    // Mass properties are set when the body joins the world; until then use the stored mass.
    b->rigid->setLinearVelocity(b->rigid->getLinearVelocity() +
                                ToBt(impulse / b->mass) * b->rigid->getLinearFactor());
    b->rigid->activate(true);
}

void PhysicsWorld::SetMass(BodyHandle h, float mass) {
    BodyRecord* b = impl->Resolve(h, "SetMass");
    if (!b) return;
    b->mass = CleanMass(mass, "SetMass");
    impl->MarkDirty(*b);
}

float PhysicsWorld::GetMass(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "GetMass");
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetGravityEnabled(BodyHandle h, bool enabled) {
    BodyRecord* b = impl->Resolve(h, "SetGravityEnabled");
    if (!b || b->gravity == enabled) return;
    b->gravity = enabled;
    impl->ApplyGravity(*b);
    if (b->type == BodyType::Dynamic) b->rigid->activate(true);
}

bool PhysicsWorld::IsGravityEnabled(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "IsGravityEnabled");
    return b && b->gravity;
}

void PhysicsWorld::SetContinuous(BodyHandle h, bool continuous) {
    BodyRecord* b = impl->Resolve(h, "SetContinuous");
    if (!b || b->continuous == continuous) return;
    b->continuous = continuous;
    impl->MarkDirty(*b);
}

void PhysicsWorld::SetLinearFactor(BodyHandle h, glm::vec3 factor) {
    BodyRecord* b = impl->Resolve(h, "SetLinearFactor");
    if (!b) return;
    b->rigid->setLinearFactor(ToBt(CleanVector(factor, glm::vec3(1.0f), "SetLinearFactor", "factor")));
    b->rigid->setLinearVelocity(b->rigid->getLinearVelocity() * b->rigid->getLinearFactor());
}

void PhysicsWorld::SetAngularFactor(BodyHandle h, glm::vec3 factor) {
    BodyRecord* b = impl->Resolve(h, "SetAngularFactor");
    if (!b) return;
    b->rigid->setAngularFactor(ToBt(CleanVector(factor, glm::vec3(1.0f), "SetAngularFactor", "factor")));
    b->rigid->setAngularVelocity(b->rigid->getAngularVelocity() * b->rigid->getAngularFactor());
}

void PhysicsWorld::SetDamping(BodyHandle h, float linear, float angular) {
    BodyRecord* b = impl->Resolve(h, "SetDamping");
    if (!b) return;
    b->rigid->setDamping(CleanRange(linear, 0.0f, 1.0f, 0.0f, "SetDamping", "linear damping"),
                         CleanRange(angular, 0.0f, 1.0f, 0.0f, "SetDamping", "angular damping"));
}

void PhysicsWorld::SetSleepingAllowed(BodyHandle h, bool allowed) {
    BodyRecord* b = impl->Resolve(h, "SetSleepingAllowed");
    if (!b || b->allowSleep == allowed) return;
    b->allowSleep = allowed;
    if (b->type == BodyType::Dynamic)
        b->rigid->forceActivationState(allowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}

bool PhysicsWorld::IsSleeping(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "IsSleeping");
    return b && b->type == BodyType::Dynamic && b->rigidInWorld &&
           b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetCollisionFilter(BodyHandle h, uint32_t group, uint32_t mask) {
    BodyRecord* b = impl->Resolve(h, "SetCollisionFilter");
    if (!b || (b->group == group && b->mask == mask)) return;
    b->group = group;
    b->mask = mask;
    impl->MarkDirty(*b); // Bullet filters pairs when they form, so the body joins the world again
}

void PhysicsWorld::SetBodyUserValue(BodyHandle h, uint64_t value) {
    BodyRecord* b = impl->Resolve(h, "SetBodyUserValue");
    if (b) b->userValue = value;
}

uint64_t PhysicsWorld::GetBodyUserValue(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "GetBodyUserValue");
    return b ? b->userValue : 0;
}

ColliderHandle PhysicsWorld::AddCollider(BodyHandle h, const ColliderDesc& desc) {
    Impl& w = *impl;
    BodyRecord* b = w.Resolve(h, "AddCollider");
    if (!b) return {};
    uint32_t slot;
    if (!w.freeColliders.empty()) {
        slot = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        slot = static_cast<uint32_t>(w.colliders.size());
        w.colliders.emplace_back();
    }
    ColliderRecord& c = w.colliders[slot];
    c.alive = true;
    c.body = b->slot;
    c.desc = CleanCollider(desc, "AddCollider");
    c.shape = MakeShape(c.desc);
    b->colliders.push_back(slot);
    w.MarkDirty(*b);
    return {slot, c.generation};
}

void PhysicsWorld::RemoveCollider(ColliderHandle h) {
    Impl& w = *impl;
    ColliderRecord* c = w.Resolve(h, "RemoveCollider");
    if (!c) return;
    BodyRecord& b = *w.bodies[c->body];
    std::erase(b.colliders, h.Index);
    w.ForgetPairsOfCollider(h.Index);
    w.retiredShapes.push_back(std::move(c->shape)); // the body's Bullet shape may still point at it
    c->alive = false;
    c->generation = c->generation + 1 == 0 ? 1 : c->generation + 1;
    w.freeColliders.push_back(h.Index);
    w.MarkDirty(b);
}

bool PhysicsWorld::IsValid(ColliderHandle h) const {
    return impl->Resolve(h, nullptr) != nullptr;
}

void PhysicsWorld::SetColliderDesc(ColliderHandle h, const ColliderDesc& desc) {
    Impl& w = *impl;
    ColliderRecord* c = w.Resolve(h, "SetColliderDesc");
    if (!c) return;
    ColliderDesc d = CleanCollider(desc, "SetColliderDesc");
    bool geometry = !SameGeometry(c->desc, d);
    if (d.IsTrigger != c->desc.IsTrigger || (!d.Enabled && c->desc.Enabled)) w.ForgetPairsOfCollider(h.Index);
    c->desc = d;
    if (geometry) {
        w.retiredShapes.push_back(std::move(c->shape));
        c->shape = MakeShape(d);
        w.MarkDirty(*w.bodies[c->body]);
    }
}

ColliderDesc PhysicsWorld::GetColliderDesc(ColliderHandle h) const {
    const ColliderRecord* c = impl->Resolve(h, "GetColliderDesc");
    return c ? c->desc : ColliderDesc{};
}

void PhysicsWorld::SetColliderMaterial(ColliderHandle h, const PhysicsMaterial& material) {
    ColliderRecord* c = impl->Resolve(h, "SetColliderMaterial");
    if (c) c->desc.Material = CleanMaterial(material, "SetColliderMaterial");
}

void PhysicsWorld::SetColliderUserValue(ColliderHandle h, uint64_t value) {
    ColliderRecord* c = impl->Resolve(h, "SetColliderUserValue");
    if (c) c->desc.UserValue = value;
}

void PhysicsWorld::SetColliderEnabled(ColliderHandle h, bool enabled) {
    ColliderRecord* c = impl->Resolve(h, "SetColliderEnabled");
    if (!c || c->desc.Enabled == enabled) return;
    ColliderDesc d = c->desc;
    d.Enabled = enabled;
    SetColliderDesc(h, d);
}

BodyHandle PhysicsWorld::GetColliderBody(ColliderHandle h) const {
    const ColliderRecord* c = impl->Resolve(h, "GetColliderBody");
    return c ? impl->bodies[c->body]->Handle() : BodyHandle{};
}

namespace {

bool CleanCast(glm::vec3 origin, glm::vec3& direction, float& maxDistance, const char* where) {
    float len = Finite(direction) ? glm::length(direction) : 0.0f;
    if (!Finite(origin) || !(len > 1e-6f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) {
        Log::Warn(
            "Physics: {}: origin ({}, {}, {}), direction ({}, {}, {}) or distance {} is not usable; no hit",
            where, origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, maxDistance);
        return false;
    }
    direction /= len;
    maxDistance = std::min(maxDistance, 1e6f); // an endless ray still needs an end point
    return true;
}

} // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                uint32_t mask, bool hitTriggers) {
    Impl& w = *impl;
    if (!CleanCast(origin, direction, maxDistance, "Raycast")) return std::nullopt;
    w.Flush();
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    RayCallback cb(from, to, mask, hitTriggers);
    w.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    const BodyRecord* b = RecordOf(cb.m_collisionObject);
    uint32_t slot = ColliderSlotAt(*b, cb.m_collisionObject->getUserIndex2(), cb.childIndex);
    RaycastHit hit;
    hit.Point = ToGlm(cb.m_hitPointWorld);
    hit.Normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    hit.Distance = cb.m_closestHitFraction * maxDistance;
    hit.Body = b->Handle();
    if (slot != NoSlot) {
        hit.Collider = w.HandleOf(slot);
        hit.UserValue = w.colliders[slot].desc.UserValue;
    }
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                   float maxDistance, uint32_t mask, bool hitTriggers) {
    Impl& w = *impl;
    if (!CleanCast(origin, direction, maxDistance, "SphereCast")) return std::nullopt;
    radius = CleanExtent(radius, "SphereCast", "radius");
    w.Flush();
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * maxDistance));
    SweepCallback cb(from.getOrigin(), to.getOrigin(), mask, hitTriggers);
    w.world.convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.hasHit()) return std::nullopt;
    const BodyRecord* b = RecordOf(cb.m_hitCollisionObject);
    uint32_t slot = ColliderSlotAt(*b, cb.m_hitCollisionObject->getUserIndex2(), cb.childIndex);
    RaycastHit hit;
    hit.Point = ToGlm(cb.m_hitPointWorld);
    hit.Normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    hit.Distance = cb.m_closestHitFraction * maxDistance;
    hit.Body = b->Handle();
    if (slot != NoSlot) {
        hit.Collider = w.HandleOf(slot);
        hit.UserValue = w.colliders[slot].desc.UserValue;
    }
    return hit;
}

} // namespace Engine::Physics
