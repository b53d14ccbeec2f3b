#pragma once
// Physics components: Rigidbody, BoxCollider, SphereCollider, and the system
// that runs one PhysicsWorld for the whole app.
//
// - A Rigidbody owns a body, created when it is first enabled from the
//   object's world pose. Dynamic bodies write their pose back to the transform
//   after every step; kinematic ones are moved to their transform's pose during
//   the step (so a moving block pushes balls). A transform moved by game code is
//   noticed and the body teleported. The sync before a step touches only the
//   kinematic and static bodies whose object's world matrix changed since the
//   last sync (a still block of a thousand cubes costs a compare per cube); a
//   body left alone keeps its pose and has no velocity during the step, as if
//   it had been moved to where it stands.
// - A collider joins the nearest enabled Rigidbody on its object or above it;
//   one without a Rigidbody gets a body of its own: kinematic when the object
//   has a parent (it follows that parent, like the cubes of the advancing
//   block), static at the root. Attachment is settled before each step and each
//   query, so the order of enabling does not matter. Sizes take the object's
//   world scale.
// - Bodies and colliders follow their objects' active state and die with them.
// - After each step, OnCollisionEnter/Exit and OnTriggerEnter/Exit go to every
//   enabled component of the collider's object (and of its Rigidbody's object
//   when that is another one), once per touching pair. Handlers may destroy
//   objects; later events for them are skipped.
// - Layers: an object's layer (0..31) is its collision group; which layers meet
//   is one matrix (SetLayersCollide).
#include "engine/core/AppSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace Engine {

namespace Physics {
class PhysicsWorld;
}

class Rigidbody;

/// Surface settings of a collider, as designers write them.
struct PhysicMaterialSettings {
    float friction = 0.6f;
    float bounciness = 0.0f;
    Physics::CombineMode frictionCombine = Physics::CombineMode::Average;
    Physics::CombineMode bounceCombine = Physics::CombineMode::Average;
    static void Describe(Fields<PhysicMaterialSettings>& f) {
        f.Field("friction", &PhysicMaterialSettings::friction)
            .Field("bounciness", &PhysicMaterialSettings::bounciness)
            .Field("frictionCombine", &PhysicMaterialSettings::frictionCombine)
            .Field("bounceCombine", &PhysicMaterialSettings::bounceCombine);
    }
};

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};
    PhysicMaterialSettings material;

    static void Describe(Fields<Collider>& f) {
        f.Field("isTrigger", &Collider::isTrigger)
            .Field("center", &Collider::center)
            .Field("material", &Collider::material);
    }

    /// The Rigidbody this collider is part of (nullptr if it has a body of its own).
    Rigidbody* AttachedRigidbody() const;
    /// Re-reads the designer settings (after changing size, trigger, material or centre in code).
    void Refresh();
    /// World-space bounds centre of the collider.
    glm::vec3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual Physics::ColliderDesc Shape(const glm::vec3& worldScale) const = 0;

private:
    friend class PhysicsSystem;
    Physics::ColliderHandle handle;
    Physics::BodyHandle ownBody;
    bool ownBodyKinematic = false; // follows a parent (decided when the own body is made)
    Ref<Rigidbody> attachedTo;
    bool dirty = true;
    // What the own body was last posed from; `posed` is false until the first sync after it was made.
    bool posed = false;
    glm::mat4 posedMatrix{1.0f};
    glm::vec3 posedCenter{0.0f};
};

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    /// Full extents in the object's local units.
    glm::vec3 size{1.0f};
    static void Describe(Fields<BoxCollider>& f) { f.Base<Collider>().Field("size", &BoxCollider::size); }

protected:
    Physics::ColliderDesc Shape(const glm::vec3& worldScale) const override;
};

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    static void Describe(Fields<SphereCollider>& f) {
        f.Base<Collider>().Field("radius", &SphereCollider::radius);
    }

protected:
    Physics::ColliderDesc Shape(const glm::vec3& worldScale) const override;
};

class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    /// Swept collision for fast bodies (balls).
    bool continuous = false;
    bool freezeRotation = false;
    /// Per-axis scale of motion: (1, 0, 1) keeps the body at its height.
    glm::vec3 linearFactor{1.0f};

    static void Describe(Fields<Rigidbody>& f) {
        f.Field("mass", &Rigidbody::mass)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("continuous", &Rigidbody::continuous)
            .Field("freezeRotation", &Rigidbody::freezeRotation)
            .Field("linearFactor", &Rigidbody::linearFactor);
    }

    /// Linear velocity in units/s (dynamic bodies).
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool enabled);
    void AddImpulse(const glm::vec3& impulse);
    /// Moves the body and its transform at once (no velocity from the jump).
    void Teleport(const glm::vec3& position);
    /// Re-applies the designer settings after changing them in code.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Collider;
    void EnsureBody();
    Physics::BodyHandle body;
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Kinematic bodies: the world matrix they were last moved to; `posed` is false until the next move
    // whenever anything else set the body's pose or type.
    bool posed = false;
    glm::mat4 posedMatrix{1.0f};
};

struct RaycastResult {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

/// The app system that steps the world once per fixed step and delivers contacts.
class PhysicsSystem final : public AppSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    const char* Name() const override { return "Physics"; }
    int Order() const override { return -100; }
    void FixedStep(float dt) override;
    void Shutdown() override;

    /// The running system (nullptr when none: then components stay inert).
    static PhysicsSystem* Current();
    Physics::PhysicsWorld& World() { return *world; }

    /// Layers a and b can touch (default: every pair).
    static void SetLayersCollide(int a, int b, bool collide);
    static bool LayersCollide(int a, int b);
    static void SetGravity(glm::vec3 g);

    /// First collider hit along a ray; layers as a bit mask.
    std::optional<RaycastResult> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                         uint32_t layerMask = 0xFFFFFFFFu);
    std::optional<RaycastResult> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                            float maxDistance, uint32_t layerMask = 0xFFFFFFFFu);

    /// Settles attachments and syncs poses from transforms (done before each step and query).
    void Sync();

private:
    friend class Collider;
    friend class Rigidbody;
    void SyncCollider(Collider& c);
    void Deliver();
    void MarkDirty(Collider& c);
    uint32_t MaskFor(int layer) const;

    std::unique_ptr<Physics::PhysicsWorld> world;
    std::vector<ObjectId> colliders; // every enabled collider
    std::vector<ObjectId> bodies;    // every enabled rigidbody
    bool attachmentsDirty = false;
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::Physics::CombineMode, {Engine::Physics::CombineMode::Average, "Average"},
                  {Engine::Physics::CombineMode::Minimum, "Minimum"},
                  {Engine::Physics::CombineMode::Multiply, "Multiply"},
                  {Engine::Physics::CombineMode::Maximum, "Maximum"});
