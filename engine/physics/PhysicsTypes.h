#pragma once
// Plain value types of the physics layer: handles, body and collider descriptions, materials,
// contact events and query hits. No Bullet type appears here, so the component layer and the game
// include this without pulling in the physics library.
//
// Units: world units (metres), seconds, kilograms; rotations are unit quaternions (glm, w first).
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine::Physics {

/// Names one body of a PhysicsWorld. Generation-checked: a handle to a destroyed body stays invalid
/// even after its slot is reused. The default handle is null.
struct BodyHandle {
    uint32_t Index = 0;
    uint32_t Generation = 0; // 0 = null
    bool IsNull() const { return Generation == 0; }
    friend bool operator==(const BodyHandle&, const BodyHandle&) = default;
};

/// Names one collider of a body; same rules as BodyHandle.
struct ColliderHandle {
    uint32_t Index = 0;
    uint32_t Generation = 0; // 0 = null
    bool IsNull() const { return Generation == 0; }
    friend bool operator==(const ColliderHandle&, const ColliderHandle&) = default;
};

/// Static bodies never move by themselves (walls); kinematic bodies are posed by the game every step
/// and push dynamic bodies with the velocity of that motion (the advancing block); dynamic bodies are
/// moved by the simulation (balls).
enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

/// How the values of two touching colliders combine. When the two colliders ask for different
/// modes, the later one in this list wins (Maximum beats Multiply beats Minimum beats Average).
enum class CombineMode : uint8_t { Average, Minimum, Multiply, Maximum };

/// Surface of a collider. Bounciness is the restitution (0 = no bounce, 1 = keeps all normal speed).
struct PhysicsMaterial {
    float Friction = 0.6f;
    float Bounciness = 0.0f;
    CombineMode FrictionCombine = CombineMode::Average;
    CombineMode BounceCombine = CombineMode::Average;

    /// A surface that keeps a ball's speed: no friction, full bounce, and it wins both combines.
    static PhysicsMaterial Bouncy() { return {0.0f, 1.0f, CombineMode::Minimum, CombineMode::Maximum}; }
};

enum class ColliderShape : uint8_t { Box, Sphere };

/// One collision shape attached to a body, posed relative to the body's origin.
struct ColliderDesc {
    ColliderShape Shape = ColliderShape::Box;
    glm::vec3 Center{0.0f};                     // offset from the body origin, body space
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f}; // orientation relative to the body
    glm::vec3 Size{1.0f};                       // box: full extents (1 = unit cube)
    float Radius = 0.5f;                        // sphere radius
    bool IsTrigger = false;                     // overlaps are reported, nothing is pushed
    bool Enabled = true;
    PhysicsMaterial Material{};
    uint64_t UserValue = 0; // handed back in contact events and query hits

    /// A box of full extents `size` centred at `center`.
    static ColliderDesc Box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
        ColliderDesc d;
        d.Shape = ColliderShape::Box;
        d.Size = size;
        d.Center = center;
        return d;
    }
    /// A sphere of `radius` centred at `center`.
    static ColliderDesc Sphere(float radius, glm::vec3 center = glm::vec3(0.0f)) {
        ColliderDesc d;
        d.Shape = ColliderShape::Sphere;
        d.Radius = radius;
        d.Center = center;
        return d;
    }
};

/// Everything a body starts with; all of it can be changed later through PhysicsWorld.
struct BodyDesc {
    BodyType Type = BodyType::Dynamic;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float Mass = 1.0f; // kg, used while the body is dynamic
    glm::vec3 LinearVelocity{0.0f};
    glm::vec3 AngularVelocity{0.0f}; // radians per second
    bool UseGravity = true;
    bool Continuous = false;       // swept motion (CCD) for fast bodies; see PhysicsWorld.h
    bool AllowSleep = true;        // a resting dynamic body may stop being simulated until touched
    glm::vec3 LinearFactor{1.0f};  // per-axis scale of linear motion: (1, 0, 1) keeps a body on y
    glm::vec3 AngularFactor{1.0f}; // per-axis scale of rotation: 0 freezes rotation
    float LinearDamping = 0.0f;    // fraction of linear velocity lost per second, [0, 1]
    float AngularDamping = 0.0f;
    uint32_t Group = 1;          // layers this body is in (bit set)
    uint32_t Mask = 0xFFFFFFFFu; // layers this body touches
    bool Enabled = true;
    uint64_t UserValue = 0;
};

/// Global settings of a world.
struct WorldSettings {
    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    int SolverIterations = 10;
};

enum class ContactEventType : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

/// One point of a touching pair, in world space.
struct ContactPoint {
    glm::vec3 PointOnA{0.0f}; // on the surface of collider A
    glm::vec3 PointOnB{0.0f}; // on the surface of collider B
    glm::vec3 Normal{0.0f};   // unit, points from B towards A
    float Separation = 0.0f;  // distance along Normal; negative = overlapping
};

/// A change in the touching state of one pair of colliders, reported after the step.
/// A and B are in no particular order; Flipped() gives B's point of view.
struct ContactEvent {
    ContactEventType Type = ContactEventType::CollisionEnter;
    BodyHandle BodyA, BodyB;
    ColliderHandle ColliderA, ColliderB;
    uint64_t UserValueA = 0, UserValueB = 0;         // collider user values
    uint64_t BodyUserValueA = 0, BodyUserValueB = 0; // body user values
    glm::vec3 RelativeVelocity{0.0f}; // velocity of A minus velocity of B before the step (enter only)
    uint8_t PointCount = 0;           // contact points (collision enter only)
    std::array<ContactPoint, 4> Points{};

    /// The same event seen from B: A and B swapped, normals and velocity negated.
    ContactEvent Flipped() const;
};

/// First hit of a ray or sphere cast.
struct RaycastHit {
    glm::vec3 Point{0.0f};  // world space; for a sphere cast, the touching point on the surface hit
    glm::vec3 Normal{0.0f}; // surface normal at the hit, unit
    float Distance = 0.0f;  // along the cast direction from its origin
    BodyHandle Body;
    ColliderHandle Collider;
    uint64_t UserValue = 0; // collider user value
};

} // namespace Engine::Physics
