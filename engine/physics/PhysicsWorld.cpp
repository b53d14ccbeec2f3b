/*
 * Implements the handle-based world over Bullet: callers hold slot and generation pairs, and
 * Resolve turns these into records before a body or collider is touched. Creation and many setters
 * write to the record and mark the body dirty, and Flush, called at the start of Step and of both
 * casts, handles the marked bodies before Bullet is asked to simulate or search. Step then
 * simulates once and gathers the contact events, which stay readable until the next Step. Numeric
 * input passes through the Clean helpers or a finite check, so bad values are replaced or ignored
 * with a warning.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine::Physics {

namespace {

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

// Tells SetColliderDesc whether the Bullet shape must be rebuilt. Material and UserValue are left
// out because they live only in the collider record and can change without a rebuild. Size and
// Radius are both compared whatever the shape, so editing the unused one also counts as a change.
// The comparison is exact, with no tolerance.
bool SameGeometry(const ColliderDesc& a, const ColliderDesc& b) {
    return a.Shape == b.Shape && a.Center == b.Center && a.Rotation == b.Rotation && a.Size == b.Size &&
           a.Radius == b.Radius && a.IsTrigger == b.IsTrigger && a.Enabled == b.Enabled;
}

// Closest-hit ray query with our own filtering. It also remembers which child of a compound shape
// was hit, which Bullet's base class does not store and ColliderSlotAt needs to name the collider.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    bool hitTriggers;
    int childIndex = -1;
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool hitTriggers)
        : ClosestRayResultCallback(from, to), mask(mask), hitTriggers(hitTriggers) {}
    // Replaces Bullet's own group and mask test: a cast has no group, so only the body's group is
    // checked against the cast's mask, and the body's own mask plays no part. A group of 4 is hit
    // by mask 6 but not by mask 3. Trigger parts count only on request, and a solid part counts
    // only if the body has solid colliders.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const BodyRecord* b = RecordOf(o);
        if (!b) return false;
        return o->getUserIndex2() == TriggerPart ? hitTriggers : !b->solid.empty();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet reports a hit here only when it is no farther than the best so far, so
        // overwriting the index each time leaves the one that belongs to the final closest hit.
        // For children of a compound, Bullet passes the child number in m_triangleIndex; without
        // shape info the index is -1.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// The same filter and child bookkeeping as RayCallback, on Bullet's separate callback type for
// swept convex shapes. A change to the filter rules of one belongs in the other too.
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

} // namespace

// A unit rotation, or identity (with a warning) when the value cannot be one.
glm::quat CleanRotation(glm::quat q, const char* where) {
    float len = Finite(q) ? glm::length(q) : 0.0f;
    // Written as a negated comparison so that a NaN length fails it as well; a plain "len <=
    // 1e-6f" would let NaN through to the division.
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
    // The sign is dropped before the minimum is applied, so a tiny negative passes both steps:
    // -0.0005 becomes 0.0005 and then 0.001, with two warnings.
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

// Non-finite input takes the fallback, while finite input outside the range goes to the nearer
// bound. Bounciness 1.5 therefore becomes 1, but a NaN bounciness becomes 0.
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

// The vector is kept or replaced as a whole; the good components of a rejected vector are not
// saved.
glm::vec3 CleanVector(glm::vec3 v, glm::vec3 fallback, const char* where, const char* field) {
    if (!Finite(v)) {
        Log::Warn("Physics: {}: {} ({}, {}, {}) is not finite; using ({}, {}, {})", where, field, v.x, v.y,
                  v.z, fallback.x, fallback.y, fallback.z);
        return fallback;
    }
    return v;
}

// The fallbacks repeat the defaults of PhysicsMaterial (0.6 and 0), so keep the two in step.
PhysicsMaterial CleanMaterial(PhysicsMaterial m, const char* where) {
    m.Friction = CleanRange(m.Friction, 0.0f, 1e6f, 0.6f, where, "friction");
    m.Bounciness = CleanRange(m.Bounciness, 0.0f, 1.0f, 0.0f, where, "bounciness");
    return m;
}

// Only the dimensions used by the chosen shape are cleaned. Both AddCollider and SetColliderDesc
// store the result, so the record holds cleaned values and SameGeometry compares like with like.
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

// Zero is refused along with negatives: Bullet treats a mass of zero as immovable, and AddImpulse
// divides by the stored mass.
float CleanMass(float mass, const char* where) {
    if (!Finite(mass) || !(mass > 0.0f)) {
        Log::Warn("Physics: {}: mass {} is not a positive number; using 1", where, mass);
        return 1.0f;
    }
    return mass;
}

// Finds the record behind a handle, or null. The slot must exist, be alive and still carry the
// handle's generation: once the body in slot 3 with generation 5 is destroyed, the slot moves to 6
// and the handle (3, 5) no longer matches. Pass a null `what` to ask without a warning, as IsValid
// does.
BodyRecord* PhysicsWorld::Impl::Resolve(BodyHandle h, const char* what) {
    if (h.Generation != 0 && h.Index < bodies.size()) {
        BodyRecord* b = bodies[h.Index].get();
        if (b->alive && b->generation == h.Generation) return b;
    }
    if (what)
        Log::Warn("Physics: {}: body handle ({}, {}) is null or stale; ignored", what, h.Index, h.Generation);
    return nullptr;
}

// Same test as for bodies. Collider records are held by value in their container, so do not keep
// the returned pointer across an AddCollider call, which may grow it.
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

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl(std::make_unique<Impl>(settings)) {}

// Defined here rather than in the header because destroying the unique_ptr needs the complete Impl
// type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl;
    // Cleared before the time step is checked, so a skipped step leaves an empty list and the
    // previous step's events are not handled twice.
    w.events.clear();
    if (!Finite(dt) || !(dt > 0.0f)) {
        Log::Warn("Physics: Step: time step {} is not a positive number; step skipped", dt);
        return;
    }
    w.Flush();
    // Velocities are saved after Flush, so bodies that have just joined are included, and before
    // the simulation, because the solver replaces them with the velocities after the impact.
    // Contact events report the velocity from before the step.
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

// Returns the world's own list, not a copy. The next Step clears it, so copy whatever must last
// longer.
const std::vector<ContactEvent>& PhysicsWorld::Events() const {
    return impl->events;
}

// A non-finite vector leaves the old gravity in place. The alive check in the loop below matters
// because destroyed bodies keep their slot in the list but no longer have a Bullet body.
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

// Kept as a counter because the body list also holds free slots. Disabled bodies are still
// counted.
int PhysicsWorld::BodyCount() const {
    return impl->liveBodies;
}

int PhysicsWorld::TouchingPairCount() const {
    return static_cast<int>(impl->pairs.size());
}

// Reuses the most recently freed slot before growing the list. Bad values do not make creation
// fail; they are replaced by defaults or the nearest bound. The body is only marked dirty here,
// and its mass properties are set when it joins the world.
BodyHandle PhysicsWorld::CreateBody(const BodyDesc& in) {
    Impl& w = *impl;
    uint32_t slot;
    if (!w.freeBodies.empty()) {
        slot = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        slot = static_cast<uint32_t>(w.bodies.size());
        // Each record has its own allocation so that its address survives growth of the list; the
        // Bullet body keeps a raw pointer to it as its user pointer.
        w.bodies.push_back(std::make_unique<BodyRecord>());
    }
    BodyRecord& b = *w.bodies[slot];
    // The generation must outlive the reset of the record. DestroyBody has already advanced it,
    // and losing that would let handles to the slot's former body match the new one.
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

    // Starts with zero mass, a shared empty shape and no motion state. With no motion state, the
    // Bullet world transform is the pose that the getters read and the setters write.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &w.emptyShape);
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b);
    b.rigid->setUserIndex(static_cast<int>(slot));
    b.rigid->setUserIndex2(SolidPart);
    glm::vec3 pos = CleanVector(in.Position, glm::vec3(0.0f), "CreateBody", "position");
    glm::quat rot = CleanRotation(in.Rotation, "CreateBody");
    b.rigid->setWorldTransform(ToBt(pos, rot));
    // Bullet measures a kinematic body's motion from its interpolation pose to its world pose.
    // Both start equal, so being created away from the origin does not look like a move.
    b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
    b.rigid->setLinearFactor(
        ToBt(CleanVector(in.LinearFactor, glm::vec3(1.0f), "CreateBody", "linear factor")));
    b.rigid->setAngularFactor(
        ToBt(CleanVector(in.AngularFactor, glm::vec3(1.0f), "CreateBody", "angular factor")));
    b.rigid->setDamping(CleanRange(in.LinearDamping, 0.0f, 1.0f, 0.0f, "CreateBody", "linear damping"),
                        CleanRange(in.AngularDamping, 0.0f, 1.0f, 0.0f, "CreateBody", "angular damping"));
    // Surfaces belong to colliders here, and one body may carry several materials, so the
    // body-wide Bullet values are set to zero instead of Bullet's defaults.
    b.rigid->setFriction(0);
    b.rigid->setRestitution(0);
    // Starting velocities are used for dynamic bodies only and ignored for the other types. They
    // are multiplied by the factors set above: velocity (3, 2, 0) with factor (1, 0, 1) starts as
    // (3, 0, 0).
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
    // Neighbours are woken before the body leaves the world and its pairs are dropped. A ball that
    // had fallen asleep resting on it would otherwise stay hanging in the air. SetEnabled uses the
    // same order.
    w.WakeTouching(*b);
    w.RemoveFromWorld(*b);
    w.ForgetPairsOfBody(b->slot);
    for (uint32_t slot : b->colliders) {
        ColliderRecord& c = w.colliders[slot];
        c.alive = false;
        // The shape can be freed at once, unlike in RemoveCollider, because the body has already
        // left the world and is destroyed below.
        c.shape.reset();
        c.generation = c.generation + 1 == 0 ? 1 : c.generation + 1;
        w.freeColliders.push_back(slot);
    }
    b->colliders.clear();
    b->solid.clear();
    b->triggers.clear();
    // The Bullet objects go before the compounds, since they hold plain pointers to their shapes.
    b->rigid.reset();
    b->trigger.reset();
    b->solidCompound.reset();
    b->triggerCompound.reset();
    b->alive = false;
    b->dirty = false;
    // Makes every existing handle to this slot stale. On overflow the value skips 0, which is
    // reserved for null handles: 0xFFFFFFFF is followed by 1.
    b->generation = b->generation + 1 == 0 ? 1 : b->generation + 1;
    w.freeBodies.push_back(b->slot);
    w.triggerListDirty = true;
    --w.liveBodies;
}

bool PhysicsWorld::IsValid(BodyHandle h) const {
    return impl->Resolve(h, nullptr) != nullptr;
}

// Disabling takes the body out of the world at once, while enabling waits for the next Flush. The
// record, its colliders and all handles stay valid in between.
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

// No switch carries velocity over. Leaving Kinematic or entering Static or Kinematic clears it,
// and the remaining case, Static to Dynamic, starts from a body that had none.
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

// Passing false makes the body dynamic whatever it was before, so a static body does not stay
// static.
void PhysicsWorld::SetKinematic(BodyHandle h, bool kinematic) {
    SetBodyType(h, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

bool PhysicsWorld::IsKinematic(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "IsKinematic");
    return b && b->type == BodyType::Kinematic;
}

// Places the body without treating the jump as motion; use MoveKinematic when a kinematic body
// should push others. The checks differ by part: a non-finite position cancels the call, while an
// unusable rotation is replaced by identity and the position still applies.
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

// Like SetRotation, reads the other half of the pose from the Bullet body and hands both to
// SetPose, so the same checks and teleport apply.
void PhysicsWorld::SetPosition(BodyHandle h, glm::vec3 position) {
    const BodyRecord* b = impl->Resolve(h, "SetPosition");
    if (b) SetPose(h, position, ToGlm(b->rigid->getWorldTransform().getRotation()));
}

void PhysicsWorld::SetRotation(BodyHandle h, glm::quat rotation) {
    const BodyRecord* b = impl->Resolve(h, "SetRotation");
    if (b) SetPose(h, ToGlm(b->rigid->getWorldTransform().getOrigin()), rotation);
}

// Sets the pose that a kinematic body reaches in the next Step; its speed follows from the
// distance and that step's dt. Moving 0.1 m before a step of 0.02 s gives 5 m/s. If called several
// times before one step, the last pose counts. Other body types are teleported through SetPose.
// Unlike SetPose, a non-finite rotation cancels the whole move.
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
    // The trigger part is a separate Bullet object and does not follow the solid one by itself.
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
    // Bullet does not integrate a sleeping body, so without waking it the new velocity would have
    // no effect. A body that may not sleep keeps its never-sleep state through this call.
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetLinearVelocity(BodyHandle h) const {
    const BodyRecord* b = impl->Resolve(h, "GetLinearVelocity");
    // For a kinematic body the value below is what Bullet derived from its last move, not
    // something the game has set.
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

// Changes the velocity at once by impulse / mass, scaled by the linear factor, and adds no spin.
// An impulse of (6, 4, 0) on 2 kg with factor (1, 0, 1) adds (3, 0, 0).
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

// The stored mass changes immediately, so GetMass and AddImpulse use it from now on, while the
// Bullet body waits for the next Flush. It is also kept for static and kinematic bodies, ready for
// a switch to Dynamic.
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
    // A body that fell asleep without gravity would otherwise stay where it is after gravity is
    // turned on.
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
    // Applies the factor to the current velocity too, so a newly locked axis stops now. The lost
    // speed does not return when the axis is unlocked. A fractional factor scales on each call: at
    // 0.5, a speed of 4 becomes 2, and a second call makes it 1.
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

// The state is forced because Bullet's normal setter refuses to leave DISABLE_DEACTIVATION.
// Allowing sleep therefore leaves the body awake at first. For other body types only the flag is
// stored.
void PhysicsWorld::SetSleepingAllowed(BodyHandle h, bool allowed) {
    BodyRecord* b = impl->Resolve(h, "SetSleepingAllowed");
    if (!b || b->allowSleep == allowed) return;
    b->allowSleep = allowed;
    if (b->type == BodyType::Dynamic)
        b->rigid->forceActivationState(allowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}

// A body outside the world is reported as awake, whatever activation state it last had. One that
// Bullet merely wants to put to sleep also still counts as awake.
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

// The handle is usable at once, but the shape takes part only after the next Flush has processed
// the body. A null or stale body gives a null handle.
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
    // Only these fields are refilled on reuse. The generation stays as RemoveCollider or
    // DestroyBody left it, which keeps old handles to the slot stale.
    c.alive = true;
    c.body = b->slot;
    c.desc = CleanCollider(desc, "AddCollider");
    c.shape = MakeShape(c.desc);
    b->colliders.push_back(slot);
    w.MarkDirty(*b);
    return {slot, c.generation};
}

// The collider disappears from the records right away, while the body's Bullet shape is only
// marked for renewal. That delay is why the shape is retired instead of freed.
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
    // Must be worked out before the new description is stored, as must the trigger and enabled
    // test below; afterwards there would be nothing left to compare. A change of material or user
    // value alone stops at the record and costs no rebuild.
    bool geometry = !SameGeometry(c->desc, d);
    // Pairs recorded under the old role no longer apply once a collider switches between solid and
    // trigger or is disabled. Enabling needs no such cleanup.
    if (d.IsTrigger != c->desc.IsTrigger || (!d.Enabled && c->desc.Enabled)) w.ForgetPairsOfCollider(h.Index);
    c->desc = d;
    if (geometry) {
        w.retiredShapes.push_back(std::move(c->shape));
        c->shape = MakeShape(d);
        w.MarkDirty(*w.bodies[c->body]);
    }
}

// Returns the cleaned values, which can differ from those passed in: a box side given as -2 reads
// back as 2. A stale handle gives a default description.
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
    // Works on a copy because SetColliderDesc finds out what changed by comparing it with the
    // stored one. Setting the flag directly would skip both the pair cleanup and the rebuild.
    ColliderDesc d = c->desc;
    d.Enabled = enabled;
    SetColliderDesc(h, d);
}

BodyHandle PhysicsWorld::GetColliderBody(ColliderHandle h) const {
    const ColliderRecord* c = impl->Resolve(h, "GetColliderBody");
    // The body lookup needs no check of its own: DestroyBody retires a body's colliders with it,
    // so a live collider belongs to a live body.
    return c ? impl->bodies[c->body]->Handle() : BodyHandle{};
}

namespace {

// Checks a cast and adjusts its direction and distance in place. The direction is made unit length
// so that maxDistance is in world units: direction (0, 0, 5) with distance 10 ends 10 m away, not
// 50. An infinite distance is accepted and shortened, but zero, negative or NaN means no hit.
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

// Flushes first, so the ray sees bodies and colliders changed since the last Step.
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
    // A body can have a solid and a trigger object in Bullet, so both the part that was hit and
    // the child index are needed to find the collider. If none is found, the hit still names the
    // body, with a null collider handle and user value 0.
    uint32_t slot = ColliderSlotAt(*b, cb.m_collisionObject->getUserIndex2(), cb.childIndex);
    RaycastHit hit;
    hit.Point = ToGlm(cb.m_hitPointWorld);
    hit.Normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // Bullet gives the hit as a fraction of the ray: 0.25 of a 20 m ray is a distance of 5.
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
    // A temporary shape for this one query; it never joins the world, so it cannot touch anything
    // or cause events.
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
    // This is how far the sphere's centre travels, not the distance to the touching point. A
    // sphere of radius 0.5 cast along x from 0 at a wall at x = 10 gives about 9.5, while Point
    // lies at about x = 10.
    hit.Distance = cb.m_closestHitFraction * maxDistance;
    hit.Body = b->Handle();
    if (slot != NoSlot) {
        hit.Collider = w.HandleOf(slot);
        hit.UserValue = w.colliders[slot].desc.UserValue;
    }
    return hit;
}

} // namespace Engine::Physics
