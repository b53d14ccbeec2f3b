#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

PhysicsSystem* gSystem = nullptr;

struct LayerMatrix {
    uint32_t rows[32];
    LayerMatrix() {
        for (uint32_t& r : rows)
            r = 0xFFFFFFFFu;
    }
};

LayerMatrix& Layers() {
    static LayerMatrix m;
    return m;
}

glm::vec3 gGravity{0.0f, -9.81f, 0.0f};

const bool kRegistered = AppSystems::Register([] { return std::make_unique<PhysicsSystem>(); });

uint64_t PackId(const Object* o) {
    return o->Id().Packed();
}

template <class T> T* Resolve(uint64_t packed) {
    return dynamic_cast<T*>(ObjectTable::Resolve(ObjectId::FromPacked(packed)));
}

// Exact equality, the translation first: a moved object almost always differs there.
bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
    return a[3] == b[3] && a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

bool PoseDiffers(const glm::vec3& a, const glm::quat& qa, const glm::vec3& b, const glm::quat& qb) {
    return glm::any(glm::greaterThan(glm::abs(a - b), glm::vec3(1e-6f))) ||
           std::fabs(glm::dot(qa, qb)) < 0.999999f;
}

Physics::PhysicsMaterial ToMaterial(const PhysicMaterialSettings& s) {
    return {s.friction, s.bounciness, s.frictionCombine, s.bounceCombine};
}

} // namespace

// ---------------------------------------------------------------------------
// Colliders

Rigidbody* Collider::AttachedRigidbody() const {
    return attachedTo.Get();
}

void Collider::Refresh() {
    if (gSystem) gSystem->MarkDirty(*this);
}

glm::vec3 Collider::WorldCenter() const {
    return GetTransform().TransformPoint(center);
}

void Collider::OnEnable() {
    if (!gSystem) return;
    gSystem->colliders.push_back(Id());
    gSystem->MarkDirty(*this);
}

void Collider::OnDisable() {
    if (!gSystem) return;
    auto& w = gSystem->World();
    if (!handle.IsNull() && w.IsValid(handle)) w.RemoveCollider(handle);
    if (!ownBody.IsNull() && w.IsValid(ownBody)) w.DestroyBody(ownBody);
    handle = {};
    ownBody = {};
    attachedTo.Reset();
    std::erase(gSystem->colliders, Id());
}

void Collider::OnDestroy() {
    OnDisable();
}

Physics::ColliderDesc BoxCollider::Shape(const glm::vec3& s) const {
    return Physics::ColliderDesc::Box(glm::abs(size * s), center * s);
}

Physics::ColliderDesc SphereCollider::Shape(const glm::vec3& s) const {
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return Physics::ColliderDesc::Sphere(radius * scale, center * s);
}

// ---------------------------------------------------------------------------
// Rigidbodies

void Rigidbody::EnsureBody() {
    if (!gSystem || !body.IsNull()) return;
    Physics::BodyDesc d;
    d.Type = isKinematic ? Physics::BodyType::Kinematic : Physics::BodyType::Dynamic;
    d.Position = GetTransform().Position();
    d.Rotation = GetTransform().Rotation();
    d.Mass = mass > 0 ? mass : 1.0f;
    d.UseGravity = useGravity;
    d.Continuous = continuous;
    d.AllowSleep = !continuous;
    d.LinearFactor = linearFactor;
    d.AngularFactor = freezeRotation ? glm::vec3(0.0f) : glm::vec3(1.0f);
    int layer = std::clamp(GetGameObject().Layer(), 0, 31);
    d.Group = 1u << layer;
    d.Mask = gSystem->MaskFor(layer);
    d.UserValue = PackId(this);
    body = gSystem->World().CreateBody(d);
    lastPosition = d.Position;
    lastRotation = d.Rotation;
    posed = false;
}

void Rigidbody::OnEnable() {
    if (!gSystem) return;
    posed = false;
    if (body.IsNull())
        EnsureBody();
    else
        gSystem->World().SetEnabled(body, true);
    gSystem->bodies.push_back(Id());
    gSystem->attachmentsDirty = true;
}

void Rigidbody::OnDisable() {
    if (!gSystem) return;
    if (!body.IsNull()) gSystem->World().SetEnabled(body, false);
    std::erase(gSystem->bodies, Id());
    gSystem->attachmentsDirty = true;
}

void Rigidbody::OnDestroy() {
    if (!gSystem || body.IsNull()) return;
    gSystem->World().DestroyBody(body);
    body = {};
    gSystem->attachmentsDirty = true;
}

glm::vec3 Rigidbody::Velocity() const {
    if (!gSystem || body.IsNull()) return glm::vec3(0.0f);
    return gSystem->World().GetLinearVelocity(body);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!gSystem) return;
    EnsureBody();
    gSystem->World().SetLinearVelocity(body, v);
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    posed = false;
    if (gSystem && !body.IsNull()) gSystem->World().SetKinematic(body, kinematic);
}

void Rigidbody::SetUseGravity(bool enabled) {
    useGravity = enabled;
    if (gSystem && !body.IsNull()) gSystem->World().SetGravityEnabled(body, enabled);
}

void Rigidbody::AddImpulse(const glm::vec3& impulse) {
    if (gSystem && !body.IsNull()) gSystem->World().AddImpulse(body, impulse);
}

void Rigidbody::Refresh() {
    if (!gSystem || body.IsNull()) return;
    posed = false;
    Physics::PhysicsWorld& w = gSystem->World();
    w.SetKinematic(body, isKinematic);
    w.SetMass(body, mass > 0 ? mass : 1.0f);
    w.SetGravityEnabled(body, useGravity);
    w.SetContinuous(body, continuous);
    w.SetSleepingAllowed(body, !continuous);
    w.SetLinearFactor(body, linearFactor);
    w.SetAngularFactor(body, freezeRotation ? glm::vec3(0.0f) : glm::vec3(1.0f));
    int layer = std::clamp(GetGameObject().Layer(), 0, 31);
    w.SetCollisionFilter(body, 1u << layer, gSystem->MaskFor(layer));
}

void Rigidbody::Teleport(const glm::vec3& position) {
    GetTransform().SetPosition(position);
    if (!gSystem || body.IsNull()) return;
    gSystem->World().SetPose(body, position, GetTransform().Rotation());
    lastPosition = position;
    lastRotation = GetTransform().Rotation();
    posed = false;
}

// ---------------------------------------------------------------------------
// System

PhysicsSystem::PhysicsSystem() {
    Physics::WorldSettings settings;
    settings.Gravity = gGravity;
    world = std::make_unique<Physics::PhysicsWorld>(settings);
    gSystem = this;
}

PhysicsSystem::~PhysicsSystem() {
    if (gSystem == this) gSystem = nullptr;
}

void PhysicsSystem::Shutdown() {
    if (gSystem == this) gSystem = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() {
    return gSystem;
}

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& rows = Layers().rows;
    if (collide) {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    } else {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    }
}

bool PhysicsSystem::LayersCollide(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (Layers().rows[a] >> b) & 1u;
}

void PhysicsSystem::SetGravity(glm::vec3 g) {
    gGravity = g;
    if (gSystem) gSystem->world->SetGravity(g);
}

uint32_t PhysicsSystem::MaskFor(int layer) const {
    return Layers().rows[std::clamp(layer, 0, 31)];
}

void PhysicsSystem::MarkDirty(Collider& c) {
    c.dirty = true;
    attachmentsDirty = true;
}

void PhysicsSystem::SyncCollider(Collider& c) {
    Rigidbody* rb = c.GetGameObject().GetComponentInParent<Rigidbody>();
    while (rb && !rb->IsActiveAndEnabled()) {
        GameObject* parent = rb->GetGameObject().ParentObject();
        rb = parent ? parent->GetComponentInParent<Rigidbody>() : nullptr;
    }
    if (rb) rb->EnsureBody();
    bool sameHome =
        rb ? (c.attachedTo.Get() == rb && c.ownBody.IsNull()) : (!c.ownBody.IsNull() && !c.attachedTo);
    if (sameHome && !c.dirty && !c.handle.IsNull() && world->IsValid(c.handle)) return;

    Physics::PhysicsWorld& w = *world;
    if (!c.handle.IsNull() && w.IsValid(c.handle)) w.RemoveCollider(c.handle);
    c.handle = {};
    if (rb && !c.ownBody.IsNull()) {
        w.DestroyBody(c.ownBody);
        c.ownBody = {};
    }
    const Transform& t = c.GetTransform();
    glm::vec3 scale = t.LossyScale();
    Physics::ColliderDesc desc = c.Shape(scale);
    desc.IsTrigger = c.isTrigger;
    desc.Material = ToMaterial(c.material);
    desc.UserValue = PackId(&c);
    Physics::BodyHandle target;
    if (rb) {
        // Pose the shape relative to the body's object (unscaled frame).
        const Transform& bt = rb->GetTransform();
        glm::quat bodyRot = bt.Rotation();
        glm::quat inv = glm::inverse(bodyRot);
        glm::vec3 worldCenter = t.TransformPoint(c.center);
        desc.Center = inv * (worldCenter - bt.Position());
        desc.Rotation = inv * t.Rotation();
        target = rb->body;
        c.attachedTo = rb;
    } else {
        // The body of a lone collider sits at the collider's centre, so its shape stays a single convex
        // shape at the body origin: a compound of one offset child meets swept (continuous) collision
        // badly, and fast balls stopped dead against such walls without a contact.
        if (c.ownBody.IsNull()) {
            Physics::BodyDesc bd;
            bool follows = c.GetGameObject().ParentObject() != nullptr;
            bd.Type = follows ? Physics::BodyType::Kinematic : Physics::BodyType::Static;
            bd.Position = t.TransformPoint(c.center);
            bd.Rotation = t.Rotation();
            int layer = std::clamp(c.GetGameObject().Layer(), 0, 31);
            bd.Group = 1u << layer;
            bd.Mask = MaskFor(layer);
            bd.UserValue = PackId(&c);
            c.ownBody = w.CreateBody(bd);
            c.ownBodyKinematic = follows;
        }
        desc.Center = glm::vec3(0.0f);
        desc.Rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        target = c.ownBody;
        c.attachedTo.Reset();
    }
    c.handle = w.AddCollider(target, desc);
    c.dirty = false;
    c.posed = false;
}

void PhysicsSystem::Sync() {
    Physics::PhysicsWorld& w = *world;
    if (attachmentsDirty) {
        attachmentsDirty = false;
        std::vector<ObjectId> ids = colliders;
        for (ObjectId id : ids)
            if (auto* c = static_cast<Collider*>(ObjectTable::Resolve(id)); c && c->IsActiveAndEnabled())
                SyncCollider(*c);
    }
    // Poses from transforms. The world matrix is cached by the transform, so comparing it is how a body
    // that did not move is found without working out its pose; moving a kinematic body to where it
    // already is changes nothing in the world, so such bodies are skipped.
    for (ObjectId id : bodies) {
        auto* rb = static_cast<Rigidbody*>(ObjectTable::Resolve(id));
        if (!rb || rb->body.IsNull()) continue;
        const Transform& t = rb->GetTransform();
        if (rb->isKinematic) {
            const glm::mat4& m = t.LocalToWorldMatrix();
            if (rb->posed && SameMatrix(m, rb->posedMatrix) && w.IsKinematic(rb->body)) continue;
            rb->posedMatrix = m;
            rb->posed = true;
        }
        glm::vec3 p = t.Position();
        glm::quat q = t.Rotation();
        if (rb->isKinematic) {
            w.MoveKinematic(rb->body, p, q);
        } else if (PoseDiffers(p, q, rb->lastPosition, rb->lastRotation)) {
            w.SetPose(rb->body, p, q);
        }
        rb->lastPosition = p;
        rb->lastRotation = q;
    }
    for (ObjectId id : colliders) {
        auto* c = static_cast<Collider*>(ObjectTable::Resolve(id));
        if (!c || c->ownBody.IsNull()) continue;
        const Transform& t = c->GetTransform();
        const glm::mat4& m = t.LocalToWorldMatrix();
        if (c->posed && SameMatrix(m, c->posedMatrix) && c->center == c->posedCenter) continue;
        c->posedMatrix = m;
        c->posedCenter = c->center;
        c->posed = true;
        if (c->ownBodyKinematic) {
            w.MoveKinematic(c->ownBody, t.TransformPoint(c->center), t.Rotation());
        } else {
            glm::vec3 p = t.TransformPoint(c->center);
            glm::quat q = t.Rotation();
            if (PoseDiffers(p, q, w.GetPosition(c->ownBody), w.GetRotation(c->ownBody)))
                w.SetPose(c->ownBody, p, q);
        }
    }
}

void PhysicsSystem::FixedStep(float dt) {
    Sync();
    world->Step(dt);
    // Dynamic poses back to their transforms.
    for (ObjectId id : bodies) {
        auto* rb = static_cast<Rigidbody*>(ObjectTable::Resolve(id));
        if (!rb || rb->body.IsNull() || rb->isKinematic) continue;
        glm::vec3 p = world->GetPosition(rb->body);
        glm::quat q = world->GetRotation(rb->body);
        Transform& t = rb->GetTransform();
        t.SetPosition(p);
        t.SetRotation(q);
        rb->lastPosition = t.Position();
        rb->lastRotation = t.Rotation();
    }
    Deliver();
}

namespace {

void SendCollision(GameObject* o, const Collision& c, bool enter) {
    if (!o) return;
    std::vector<ObjectId> ids;
    for (auto& comp : o->Components())
        ids.push_back(comp->Id());
    for (ObjectId id : ids) {
        auto* comp = static_cast<Component*>(ObjectTable::Resolve(id));
        if (!comp || !comp->IsActiveAndEnabled() || comp->IsDestroying()) continue;
        if (enter)
            comp->OnCollisionEnter(c);
        else
            comp->OnCollisionExit(c);
    }
}

void SendTrigger(GameObject* o, Collider& other, bool enter) {
    if (!o) return;
    ObjectId otherId = other.Id();
    std::vector<ObjectId> ids;
    for (auto& comp : o->Components())
        ids.push_back(comp->Id());
    for (ObjectId id : ids) {
        auto* comp = static_cast<Component*>(ObjectTable::Resolve(id));
        auto* still = static_cast<Collider*>(ObjectTable::Resolve(otherId));
        if (!still) return;
        if (!comp || !comp->IsActiveAndEnabled() || comp->IsDestroying()) continue;
        if (enter)
            comp->OnTriggerEnter(*still);
        else
            comp->OnTriggerExit(*still);
    }
}

/// The objects that hear about a collider: its own and its Rigidbody's.
std::vector<GameObject*> Receivers(Collider& c) {
    std::vector<GameObject*> out{&c.GetGameObject()};
    if (Rigidbody* rb = c.AttachedRigidbody(); rb && &rb->GetGameObject() != &c.GetGameObject())
        out.push_back(&rb->GetGameObject());
    return out;
}

} // namespace

void PhysicsSystem::Deliver() {
    std::vector<Physics::ContactEvent> events = world->Events(); // handlers may step nothing, but may destroy
    for (const Physics::ContactEvent& e : events) {
        for (int side = 0; side < 2; ++side) {
            Physics::ContactEvent v = side == 0 ? e : e.Flipped();
            auto* self = Resolve<Collider>(v.UserValueA);
            auto* other = Resolve<Collider>(v.UserValueB);
            if (!self || !other || self->IsDestroying() || other->IsDestroying()) continue;
            bool enter = v.Type == Physics::ContactEventType::CollisionEnter ||
                         v.Type == Physics::ContactEventType::TriggerEnter;
            if (v.Type == Physics::ContactEventType::CollisionEnter ||
                v.Type == Physics::ContactEventType::CollisionExit) {
                Collision c;
                c.other = &other->GetGameObject();
                c.otherCollider = other;
                c.thisCollider = self;
                c.relativeVelocity = v.RelativeVelocity;
                for (int i = 0; i < v.PointCount; ++i)
                    c.contacts.push_back({v.Points[i].PointOnA, v.Points[i].Normal});
                ObjectId selfId = self->Id();
                for (GameObject* r : Receivers(*self)) {
                    if (!ObjectTable::Resolve(selfId)) break;
                    SendCollision(r, c, enter);
                }
            } else {
                ObjectId selfId = self->Id();
                for (GameObject* r : Receivers(*self)) {
                    if (!ObjectTable::Resolve(selfId)) break;
                    SendTrigger(r, *other, enter);
                }
            }
        }
    }
}

std::optional<RaycastResult> PhysicsSystem::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                    uint32_t layerMask) {
    Sync();
    auto hit = world->Raycast(origin, direction, maxDistance, layerMask);
    if (!hit) return std::nullopt;
    return RaycastResult{hit->Point, hit->Normal, hit->Distance, Resolve<Collider>(hit->UserValue)};
}

std::optional<RaycastResult> PhysicsSystem::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                       float maxDistance, uint32_t layerMask) {
    Sync();
    auto hit = world->SphereCast(origin, radius, direction, maxDistance, layerMask);
    if (!hit) return std::nullopt;
    return RaycastResult{hit->Point, hit->Normal, hit->Distance, Resolve<Collider>(hit->UserValue)};
}

} // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::BoxCollider);
ENGINE_REGISTER_COMPONENT(Engine::SphereCollider);
ENGINE_REGISTER_COMPONENT(Engine::Rigidbody);
