// The customised Bullet world and everything that shapes what Bullet simulates: continuous collision,
// the pair filter, per-pair materials, and the rebuild of a body's Bullet objects from its colliders.
#include "engine/physics/PhysicsWorldInternal.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine::Physics {

namespace {

// Continuous collision: the swept sphere is the ball itself (a smaller one leaves the ball inside
// the wall at the clamp, and the push-out then changes its speed); sweeping starts once a step moves
// the body by more than half its inner radius, below which discrete contacts cannot miss a surface.
constexpr float CcdSweptRadiusFraction = 1.0f;
constexpr float CcdMotionThresholdFraction = 0.5f;

bool AtBodyOrigin(const ColliderDesc& d) {
    return d.Center == glm::vec3(0.0f) && std::abs(std::abs(d.Rotation.w) - 1.0f) < 1e-6f;
}

// Inner radius of a collider: the largest sphere around its centre that stays inside it.
float InnerRadius(const ColliderDesc& d) {
    return d.Shape == ColliderShape::Sphere ? d.Radius : 0.5f * std::min({d.Size.x, d.Size.y, d.Size.z});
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

int liveWorlds = 0;

} // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ColliderDesc& d) {
    if (d.Shape == ColliderShape::Sphere) return std::make_unique<btSphereShape>(d.Radius);
    btVector3 half = ToBt(d.Size * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps the outer size and rounds the corners by the margin; keep it inside small boxes.
    box->setMargin(std::min(btScalar(0.04), half.minAxis() * btScalar(0.5)));
    return box;
}

// No speculative contacts: they stop a fast body short of a surface with zero restitution, so a CCD ball
// would lose the normal part of its speed at every bounce. Motion clamping in integrateTransforms stays,
// and the ordinary contact of the next step does the bounce.
void BallFriendlyDynamicsWorld::createPredictiveContacts(btScalar) {
    releasePredictiveContacts();
}

// A contact found a hair apart (within the contact margin) is solved by Bullet as "close the gap this
// step": gap/dt comes off its bounce, up to 0.3 units/s per bounce for a small ball. A bouncing contact
// is solved as touching instead; the ball turns at most that hair early.
void BallFriendlyDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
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

namespace {

bool IsIdentity(const btMatrix3x3& m) {
    return m[0] == btVector3(1, 0, 0) && m[1] == btVector3(0, 1, 0) && m[2] == btVector3(0, 0, 1);
}

} // namespace

// Bullet gives each kinematic body, every step, the velocity that takes it from its last pose to this
// one, turning the change of basis into an axis and angle. The block's cubes move every step without
// turning: with both bases the identity that rotation comes to exactly zero, so only the plain
// difference of positions is worked out (the same expression, so the same figures to the bit).
void BallFriendlyDynamicsWorld::saveKinematicState(btScalar timeStep) {
    if (timeStep == btScalar(0)) return; // Bullet leaves every body as it is then
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        const btTransform& now = body->getWorldTransform();
        const btTransform& before = body->getInterpolationWorldTransform();
        if (body->getMotionState() || !IsIdentity(now.getBasis()) || !IsIdentity(before.getBasis())) {
            body->saveKinematicState(timeStep);
            continue;
        }
        const btVector3 linear = (now.getOrigin() - before.getOrigin()) / timeStep;
        const btVector3 angular(0, 0, 0);
        body->setLinearVelocity(linear);
        body->setAngularVelocity(angular);
        body->setInterpolationLinearVelocity(linear);
        body->setInterpolationAngularVelocity(angular);
        body->setInterpolationWorldTransform(now);
    }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (o0->getUserPointer() == o1->getUserPointer()) return false; // two parts of one body
    const int w0 = o0->getUserIndex3(), w1 = o1->getUserIndex3();
    return (w0 & (w1 >> 8) & 0xFF) && (w1 & (w0 >> 8) & 0xFF);
}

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

} // namespace Engine::Physics
