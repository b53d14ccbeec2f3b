#pragma once
// Rigid-body physics over Bullet (float build): a world of bodies named by generation-checked
// handles, each with any number of box and sphere colliders.
//
// Contract:
// - Main thread only. Step(dt) runs exactly one Bullet step of dt seconds: no accumulator, no
//   interpolation, no hidden sub-steps (the engine's fixed-step loop owns the clock and the cap on
//   catch-up steps).
// - Kinematic bodies are posed with MoveKinematic before the step; during the step they travel to that
//   pose with the matching velocity, so they push dynamic bodies and report contacts. SetPose
//   teleports any body (no velocity from the jump).
// - Events are produced after the step, once per pair of colliders: Enter when the pair starts
//   touching, Exit when it stops. A pair that keeps touching reports nothing more; after separating it
//   reports Enter again on the next touch. Events() holds the last step's events until the next Step
//   (a refused Step clears them too). Bullet finds contacts before it moves dynamic bodies, so their
//   events trail their motion by one step; kinematic bodies are tested at the pose they move to.
// - Disabling or destroying a body (or removing, disabling or retyping a collider) forgets its pairs
//   silently: no Exit is reported for them, and no event ever names that body afterwards.
// - A stale or null handle is never a crash: setters do nothing, getters return defaults, and one
//   warning line names the call. Non-finite or impossible values are refused the same way (or
//   replaced by a safe value, as each setter says), with a warning.
// - Changes to colliders, body type, layers and enabling are applied together at the start of the next
//   Step or query, so building a body from many colliders costs one rebuild.
//
// Why the events come from a walk over the persistent manifolds after the step (and not from
// gContactStartedCallback / gContactEndedCallback): those callbacks are process-wide globals that fire
// in the middle of the step, once per manifold (a compound body has one manifold per child pair) and
// also for manifolds being destroyed, so they would need buffering and de-duplication anyway. The walk
// reads the final state of the step, gives the child index of each point (which collider of a
// compound was touched), works per world, allocates nothing in steady state, and costs one pass over
// the manifolds (about the number of overlapping bounding boxes). The set of touching pairs is kept
// sorted by collider, and comparing it with the previous step's set yields Enter and Exit.
//
// Continuous collision (BodyDesc::Continuous): Bullet's motion clamping. Before moving a fast body,
// Bullet sweeps a sphere along its motion and stops the body at the first surface; the bounce itself
// comes from the ordinary contact on the next step, with the body's full velocity. The layer switches
// off Bullet's speculative ("predictive") contacts: they stop the body short of the surface with no
// restitution and so bleed the normal speed of every fast bounce (a ball at 60 units/s left a wall
// at 39). It needs a body whose solid colliders are one sphere or box at the body origin (a ball);
// other shapes fall back to discrete collision. Triggers are always discrete: a fast body can cross a
// thin trigger between two steps without reporting it.
//
// Materials combine per pair of colliders (CombineMode). Contacts between two non-dynamic bodies are
// not generated unless one collider is a trigger and one body is not static (the block's cubes do not
// collide with each other or with the walls, but do enter a static trigger zone). The layer masks are
// tested first and cost nothing; give bodies that can never meet (cube and cube, cube and wall)
// masks that say so, and the broadphase drops their pairs before the layer's own rule is consulted.
//
// How the component layer is meant to sit on this (one PhysicsWorld per scene):
// - A Rigidbody component owns one body (CreateBody in Awake/OnEnable, DestroyBody in OnDestroy,
//   SetEnabled with the object's active state). Mass, gravity, kinematic switch, velocity, factors and
//   layers map one to one.
// - BoxCollider and SphereCollider components add a collider (AddCollider) to the Rigidbody found on
//   their own object or the nearest parent; the collider's Center and Rotation are its pose relative
//   to that body's object, with the lossy scale baked into Size and Radius. A collider with no
//   Rigidbody above it gets a body of its own: Static, or Kinematic when it sits under a moving parent
//   (the advancing block: each cube becomes a kinematic body posed from its transform every step).
//   The collider's UserValue carries the component's id (or a generation-checked reference), the
//   body's UserValue the Rigidbody's.
// - Before each Step: for kinematic bodies, MoveKinematic from the transform's world pose; for
//   static and dynamic bodies, SetPose only when the game moved the transform itself.
//   After each Step: copy GetPosition/GetRotation of dynamic bodies back to their transforms.
// - After each Step, walk Events() and deliver OnCollisionEnter/Exit and OnTriggerEnter/Exit to both
//   sides (Flipped() for B), mapping colliders back through their user values. A handler may destroy
//   objects: check IsValid/IsEnabled of the handles of later events, since the list is a snapshot.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace Engine::Physics {

class PhysicsWorld {
public:
    explicit PhysicsWorld(const WorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- World ----
    /// Runs one simulation step of dt seconds (must be > 0 and finite), then produces the events.
    void Step(float dt);
    /// Events of the last Step, valid until the next Step.
    const std::vector<ContactEvent>& Events() const;
    /// Gravity acceleration in units/s^2 for every body that uses gravity.
    void SetGravity(glm::vec3 gravity);
    glm::vec3 GetGravity() const;
    /// Number of live bodies (enabled or not).
    int BodyCount() const;
    /// Number of pairs of colliders touching after the last step.
    int TouchingPairCount() const;

    // ---- Bodies ----
    /// Creates a body; it joins the simulation at the next Step.
    BodyHandle CreateBody(const BodyDesc& desc);
    /// Destroys a body and its colliders at once; its handle and its colliders' handles go stale.
    void DestroyBody(BodyHandle body);
    /// True while the body exists.
    bool IsValid(BodyHandle body) const;

    /// Takes the body out of the simulation (false) or puts it back (true); it keeps its state.
    void SetEnabled(BodyHandle body, bool enabled);
    bool IsEnabled(BodyHandle body) const;

    void SetBodyType(BodyHandle body, BodyType type);
    BodyType GetBodyType(BodyHandle body) const;
    /// Switches between Kinematic (true) and Dynamic (false); becoming kinematic stops the body.
    void SetKinematic(BodyHandle body, bool kinematic);
    bool IsKinematic(BodyHandle body) const;

    /// Teleports the body to a world pose (no velocity is derived from the jump).
    void SetPose(BodyHandle body, glm::vec3 position, glm::quat rotation);
    void SetPosition(BodyHandle body, glm::vec3 position);
    void SetRotation(BodyHandle body, glm::quat rotation);
    /// Kinematic bodies: the pose to reach during the next Step. Other bodies: the same as SetPose.
    void MoveKinematic(BodyHandle body, glm::vec3 position, glm::quat rotation);
    /// World position of the body origin, in units.
    glm::vec3 GetPosition(BodyHandle body) const;
    glm::quat GetRotation(BodyHandle body) const;

    /// Linear velocity in units/s. Setting it is ignored (with a warning) on non-dynamic bodies.
    void SetLinearVelocity(BodyHandle body, glm::vec3 velocity);
    glm::vec3 GetLinearVelocity(BodyHandle body) const;
    /// Angular velocity in radians/s, world axes.
    void SetAngularVelocity(BodyHandle body, glm::vec3 velocity);
    glm::vec3 GetAngularVelocity(BodyHandle body) const;
    /// Adds an instantaneous change of momentum (kg*units/s) at the body origin; dynamic bodies only.
    void AddImpulse(BodyHandle body, glm::vec3 impulse);

    /// Mass in kg (> 0), used while the body is dynamic.
    void SetMass(BodyHandle body, float mass);
    float GetMass(BodyHandle body) const;
    void SetGravityEnabled(BodyHandle body, bool enabled);
    bool IsGravityEnabled(BodyHandle body) const;
    /// Swept motion for fast bodies (see the header comment).
    void SetContinuous(BodyHandle body, bool continuous);
    /// Per-axis scale of linear motion (0 locks the axis).
    void SetLinearFactor(BodyHandle body, glm::vec3 factor);
    /// Per-axis scale of rotation (0 freezes the axis).
    void SetAngularFactor(BodyHandle body, glm::vec3 factor);
    /// Fractions of velocity lost per second, each in [0, 1].
    void SetDamping(BodyHandle body, float linear, float angular);
    void SetSleepingAllowed(BodyHandle body, bool allowed);
    /// True when a dynamic body has come to rest and is no longer simulated until touched or set.
    bool IsSleeping(BodyHandle body) const;
    /// Layers: the pair (A, B) can touch when A.Group & B.Mask and B.Group & A.Mask are both non-zero.
    void SetCollisionFilter(BodyHandle body, uint32_t group, uint32_t mask);
    void SetBodyUserValue(BodyHandle body, uint64_t value);
    uint64_t GetBodyUserValue(BodyHandle body) const;

    // ---- Colliders ----
    /// Adds a collider to a body; null handle (and a warning) if the body is stale or the shape is bad.
    ColliderHandle AddCollider(BodyHandle body, const ColliderDesc& desc);
    /// Removes one collider; its pairs are forgotten without Exit events.
    void RemoveCollider(ColliderHandle collider);
    bool IsValid(ColliderHandle collider) const;
    /// Replaces every property of a collider (shape, pose, size, trigger flag, material, user value).
    void SetColliderDesc(ColliderHandle collider, const ColliderDesc& desc);
    /// The collider's current description (a default one for a stale handle).
    ColliderDesc GetColliderDesc(ColliderHandle collider) const;
    /// Changes only the surface; takes effect for contacts from the next step on.
    void SetColliderMaterial(ColliderHandle collider, const PhysicsMaterial& material);
    void SetColliderUserValue(ColliderHandle collider, uint64_t value);
    void SetColliderEnabled(ColliderHandle collider, bool enabled);
    BodyHandle GetColliderBody(ColliderHandle collider) const;

    // ---- Queries (see the enabled bodies as of now; pending changes are applied first) ----
    /// First collider hit by a ray from origin along direction (normalised here) within maxDistance
    /// units. Only bodies whose Group meets `mask` count; triggers only when asked. A collider the ray
    /// starts inside is not hit.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      uint32_t mask = 0xFFFFFFFFu, bool hitTriggers = false);
    /// First collider touched by a sphere of radius units swept from origin along direction. A
    /// collider the sphere already overlaps at its start is the hit, at distance 0.
    std::optional<RaycastHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                         float maxDistance, uint32_t mask = 0xFFFFFFFFu,
                                         bool hitTriggers = false);

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

} // namespace Engine::Physics
