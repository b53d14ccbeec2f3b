#pragma once
// Particle effects: definitions read from assets/VFX/<Name>.json and a CPU simulation of spawned
// effects. Pure CPU, no GL: the renderer draws a ParticleWorld as camera-facing quads.
//
// Ids are generation-checked: a finished or killed effect's id stays harmless (IsAlive false, every
// call on it does nothing). Particles live in world space, so moving an effect moves where new
// particles are born, not the ones already flying. Scale multiplies sizes, speeds, radii and gravity.
//
// Effect JSON: { "emitters": [ { ...emitter... }, ... ] }, each emitter:
//   "name", "maxParticles" (256), "delay" (s), "duration" (s, 1), "loop" (false),
//   "rate" (particles/s while emitting), "bursts": [ { "time": s, "count": n or [min, max] } ],
//   "lifetime", "speed", "size", "rotation" (degrees), "spin" (degrees/s): number or [min, max],
//   "shape": "Point" | "Sphere" | "Hemisphere" | "Cone" | "Box" | "Circle", "radius", "coneAngle"
//   (degrees), "direction" [x, y, z], "boxSize" [x, y, z],
//   "gravity" [x, y, z] (units/s²), "drag" (1/s),
//   "sizeOverLife": [[t, size], ...], "colorOverLife": [[t, colour], ...] (t in 0..1 of a life),
//   "startColor": colour or [colour, ...] (one picked at random), "useTint" (multiply by spawn tint),
//   "blend": "Additive" | "Alpha", "sprite": "Circle" | "Glow" | "Square" | "Spark" | "Ring" | "Star",
//   "stretch" (s of velocity the quad is stretched along), "intensity" (HDR multiplier, > 1 blooms),
//   "flutter" (flips per second: confetti).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine::Render {

enum class ParticleBlend { Additive, Alpha };
enum class ParticleSprite { Circle, Glow, Square, Spark, Ring, Star };
enum class EmitShape { Point, Sphere, Hemisphere, Cone, Box, Circle };

template <class T> struct Keyframe {
    float Time = 0.0f;
    T Value{};
};

struct EmitterDef {
    struct Burst {
        float Time = 0.0f;
        glm::vec2 Count{10.0f};
    };
    std::string Name;
    int MaxParticles = 256;
    float Delay = 0.0f;
    float Duration = 1.0f;
    bool Loop = false;
    float Rate = 0.0f;
    std::vector<Burst> Bursts;
    glm::vec2 Lifetime{1.0f};
    glm::vec2 Speed{1.0f};
    glm::vec2 Size{0.1f};
    glm::vec2 Rotation{0.0f};
    glm::vec2 Spin{0.0f};
    EmitShape Shape = EmitShape::Point;
    float Radius = 0.0f;
    float ConeAngle = 25.0f;
    glm::vec3 Direction{0.0f, 1.0f, 0.0f};
    glm::vec3 BoxSize{1.0f};
    glm::vec3 Gravity{0.0f};
    float Drag = 0.0f;
    std::vector<Keyframe<float>> SizeOverLife;
    std::vector<Keyframe<glm::vec4>> ColorOverLife;
    std::vector<glm::vec4> StartColors;
    bool UseTint = false;
    ParticleBlend Blend = ParticleBlend::Additive;
    ParticleSprite Sprite = ParticleSprite::Glow;
    float Stretch = 0.0f;
    float Intensity = 1.0f;
    float Flutter = 0.0f;
};

struct EffectDef {
    std::string Name;
    std::vector<EmitterDef> Emitters;

    /// Reads an effect; problems are logged with `label` (the file) and the field. Unreadable JSON or
    /// no usable emitter gives none.
    static std::shared_ptr<const EffectDef> FromJsonText(std::string_view text, const std::string& label);
};

/// Linear interpolation through keyframes sorted by time (clamped at both ends; `fallback` if empty).
float Evaluate(const std::vector<Keyframe<float>>& keys, float t, float fallback);
glm::vec4 Evaluate(const std::vector<Keyframe<glm::vec4>>& keys, float t, const glm::vec4& fallback);

/// Loads effects by resource path ("VFX/Explosion" → <assets>/VFX/Explosion.json), once each.
class EffectLibrary {
public:
    explicit EffectLibrary(std::filesystem::path assetsRoot);
    /// The effect, or none plus one log line when it is missing or unusable.
    std::shared_ptr<const EffectDef> Load(std::string_view resourcePath);
    /// Adds or replaces an effect made in code under a resource path.
    void Add(std::string resourcePath, std::shared_ptr<const EffectDef> effect);

private:
    std::filesystem::path root;
    std::unordered_map<std::string, std::shared_ptr<const EffectDef>> cache;
};

struct EffectId {
    uint32_t Index = UINT32_MAX;
    uint32_t Generation = 0;
    bool Valid() const { return Index != UINT32_MAX; }
    bool operator==(const EffectId&) const = default;
};

/// One particle as the renderer sees it.
struct ParticleView {
    glm::vec3 Position;
    glm::vec3 Velocity;
    float Size;
    float Rotation;  // radians
    glm::vec4 Color; // linear-ish HDR colour (intensity applied), alpha in 0..1
    float Stretch;
    float FlipScale; // 1 = full quad, 0 = edge-on (confetti flutter)
    ParticleSprite Sprite;
    ParticleBlend Blend;
};

class ParticleWorld {
public:
    struct SpawnParams {
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float Scale = 1.0f;
        glm::vec4 Tint{1.0f};
    };

    /// `library` resolves names in Spawn; it must outlive the world (may be null: Spawn by definition only).
    explicit ParticleWorld(EffectLibrary* library = nullptr, uint32_t seed = 0x9E3779B9u);

    /// Spawns the named effect ("VFX/Explosion"); an invalid id plus a log line if there is none.
    EffectId Spawn(std::string_view name, const glm::vec3& position);
    EffectId Spawn(std::string_view name, const SpawnParams& params);
    EffectId Spawn(std::shared_ptr<const EffectDef> effect, const SpawnParams& params);
    /// Moves where a live effect emits from.
    void SetTransform(EffectId id, const glm::vec3& position, const glm::quat& rotation);
    void SetScale(EffectId id, float scale);
    /// Stops emitting; the effect ends when its particles have died.
    void Stop(EffectId id);
    /// Removes the effect and its particles now.
    void Kill(EffectId id);
    bool IsAlive(EffectId id) const;
    /// Advances every effect by `dt` seconds (negative or NaN is treated as 0, long steps are split).
    void Update(float dt);
    /// Advances every effect's clock with no particles made, for a run that draws nothing: an effect
    /// ends when its last emitter (bursts included) has stopped and its longest-lived particle would
    /// have died; a stopped one ends at once.
    void UpdateUnseen(float dt);
    void Clear();

    size_t LiveEffects() const;
    size_t LiveParticles() const;
    /// Appends every live particle for drawing.
    void Collect(std::vector<ParticleView>& out) const;

private:
    struct Particle {
        glm::vec3 Position, Velocity;
        float Age, Life, Size, Rotation, Spin, FlutterPhase;
        glm::vec4 Color;
    };
    struct EmitterState {
        float Accumulator = 0.0f;
        size_t NextBurst = 0;
        int Cycle = 0;
        std::vector<Particle> Particles;
    };
    struct Instance {
        uint32_t Generation = 0;
        bool Alive = false;
        bool Stopped = false;
        float Time = 0.0f;
        SpawnParams Params;
        std::shared_ptr<const EffectDef> Def;
        std::vector<EmitterState> Emitters;
    };
    Instance* Get(EffectId id);
    const Instance* Get(EffectId id) const;
    void Step(Instance& inst, float dt);
    void Emit(Instance& inst, const EmitterDef& def, EmitterState& state, int count);
    float Random01();
    float RandomRange(const glm::vec2& r) { return r.x + (r.y - r.x) * Random01(); }
    glm::vec3 RandomUnit();

    EffectLibrary* library;
    uint64_t rng;
    std::vector<Instance> instances;
    std::vector<uint32_t> freeSlots;
};

} // namespace Engine::Render
