/*
 * Reads particle effects from JSON, simulates them on the CPU and hands them out as a flat list of
 * views. EffectLibrary loads and caches constant definitions that instances share; ParticleWorld
 * keeps the running instances in reusable slots, addressed by index and generation. Update splits
 * a frame into steps, and each Step ages particles, emits new ones by rate and by burst, and frees
 * the slot once nothing is left. Collect then evaluates the curves at each particle's age.
 */
#include "engine/render/Particles.h"

#include "engine/core/Log.h"
#include "engine/render/AssetJson.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace Engine::Render {

using nlohmann::json;

// Linear between keys and flat outside them. The keys must be in time order, which ReadCurve sees
// to. With keys (0, 1) and (0.5, 3), t = 0.25 gives k = 0.5 and the value 2.
float Evaluate(const std::vector<Keyframe<float>>& keys, float t, float fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().Time) return keys.front().Value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].Time) {
            float span = keys[i].Time - keys[i - 1].Time;
            // Two keys at nearly the same time would divide by almost zero; taking the later value
            // turns them into a sudden jump.
            float k = span > 1e-6f ? (t - keys[i - 1].Time) / span : 1.0f;
            return keys[i - 1].Value + (keys[i].Value - keys[i - 1].Value) * k;
        }
    }
    return keys.back().Value;
}

// Same search as the float version, but mixes all four channels, alpha included.
glm::vec4 Evaluate(const std::vector<Keyframe<glm::vec4>>& keys, float t, const glm::vec4& fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().Time) return keys.front().Value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].Time) {
            float span = keys[i].Time - keys[i - 1].Time;
            float k = span > 1e-6f ? (t - keys[i - 1].Time) / span : 1.0f;
            return glm::mix(keys[i - 1].Value, keys[i].Value, k);
        }
    }
    return keys.back().Value;
}

namespace {

// Reports a bad pair and goes on with the rest, so one mistake doesn't lose the whole curve. A
// missing key gives an empty curve, for which Evaluate returns its fallback.
template <class T, class ReadValue>
std::vector<Keyframe<T>> ReadCurve(Detail::JsonFields& f, const json& obj, const std::string& path,
                                   const char* key, ReadValue readValue) {
    std::vector<Keyframe<T>> out;
    auto it = obj.find(key);
    if (it == obj.end()) return out;
    std::string p = path + "/" + key;
    if (!it->is_array()) {
        f.Problem(p, "expected an array of [time, value] pairs");
        return out;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const json& k = (*it)[i];
        std::string kp = p + "/" + std::to_string(i);
        T value{};
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !readValue(k[1], value)) {
            f.Problem(kp, "expected a [time, value] pair");
            continue;
        }
        float t = k[0].get<float>();
        if (!(t >= 0.0f && t <= 1.0f)) {
            f.Problem(kp, "time is outside [0, 1], clamped");
            t = glm::clamp(t, 0.0f, 1.0f);
        }
        // Equal times pass, which lets a file describe a jump; an earlier time would break the
        // search in Evaluate. The test sees the clamped time, so a key at 1.2 counts as 1.
        if (!out.empty() && t < out.back().Time) {
            f.Problem(kp, "keys must be in time order; this key is ignored");
            continue;
        }
        out.push_back({t, value});
    }
    return out;
}

// Returns false just for a value that isn't an object. Other problems are reported and the emitter
// is kept, even one that emits nothing.
bool ReadEmitter(Detail::JsonFields& f, const json& e, const std::string& path, EmitterDef& d) {
    if (!e.is_object()) {
        f.Problem(path, "an emitter must be an object");
        return false;
    }
    d.Name = f.String(e, path, "name", "");
    d.MaxParticles = f.Int(e, path, "maxParticles", 256, 1, 10000);
    d.Delay = f.Float(e, path, "delay", 0.0f, 0.0f, 60.0f);
    d.Duration = f.Float(e, path, "duration", 1.0f, 0.01f, 600.0f);
    d.Loop = f.Bool(e, path, "loop", false);
    d.Rate = f.Float(e, path, "rate", 0.0f, 0.0f, 10000.0f);
    if (auto it = e.find("bursts"); it != e.end()) {
        if (!it->is_array()) {
            f.Problem(path + "/bursts", "expected an array of { \"time\", \"count\" }");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                std::string bp = path + "/bursts/" + std::to_string(i);
                const json& b = (*it)[i];
                if (!b.is_object()) {
                    f.Problem(bp, "expected an object with \"time\" and \"count\"");
                    continue;
                }
                EmitterDef::Burst burst;
                burst.Time = f.Float(b, bp, "time", 0.0f, 0.0f, 600.0f);
                burst.Count = f.Range(b, bp, "count", glm::vec2(10.0f), 0.0f, 10000.0f);
                d.Bursts.push_back(burst);
            }
            // Step walks the bursts with one forward index and stops at the first that isn't due,
            // so they have to be in time order. The stable sort keeps bursts of equal time in file
            // order.
            std::stable_sort(d.Bursts.begin(), d.Bursts.end(),
                             [](auto& a, auto& b) { return a.Time < b.Time; });
        }
    }
    d.Lifetime = f.Range(e, path, "lifetime", glm::vec2(1.0f), 0.01f, 600.0f);
    d.Speed = f.Range(e, path, "speed", glm::vec2(1.0f));
    d.Size = f.Range(e, path, "size", glm::vec2(0.1f), 0.0f, 1000.0f);
    d.Rotation = f.Range(e, path, "rotation", glm::vec2(0.0f));
    d.Spin = f.Range(e, path, "spin", glm::vec2(0.0f));
    // The result is cast straight to the enum, so the names must stay in the order of its values;
    // the same holds for blend and sprite below.
    d.Shape = static_cast<EmitShape>(
        f.Enum(e, path, "shape", {"Point", "Sphere", "Hemisphere", "Cone", "Box", "Circle"}, 0));
    d.Radius = f.Float(e, path, "radius", 0.0f, 0.0f, 1000.0f);
    d.ConeAngle = f.Float(e, path, "coneAngle", 25.0f, 0.0f, 180.0f);
    d.Direction = f.Vec3(e, path, "direction", glm::vec3(0, 1, 0));
    // Tested before normalising, since a zero vector has no direction. Emit relies on unit length
    // when it mirrors directions and builds its axes.
    if (glm::dot(d.Direction, d.Direction) < 1e-8f) {
        f.Problem(path + "/direction", "must not be zero, using [0, 1, 0]");
        d.Direction = glm::vec3(0, 1, 0);
    }
    d.Direction = glm::normalize(d.Direction);
    d.BoxSize = f.Vec3(e, path, "boxSize", glm::vec3(1.0f));
    d.Gravity = f.Vec3(e, path, "gravity", glm::vec3(0.0f));
    d.Drag = f.Float(e, path, "drag", 0.0f, 0.0f, 100.0f);
    d.SizeOverLife = ReadCurve<float>(f, e, path, "sizeOverLife", [](const json& v, float& out) {
        if (!v.is_number()) return false;
        out = v.get<float>();
        return true;
    });
    d.ColorOverLife = ReadCurve<glm::vec4>(f, e, path, "colorOverLife", [](const json& v, glm::vec4& out) {
        return Detail::JsonFields::ToColor(v, out);
    });
    // The whole value is tried as a single colour first, and read as a list of colours if that
    // fails. Bad entries in the list are reported and the others kept.
    if (auto it = e.find("startColor"); it != e.end()) {
        glm::vec4 c;
        if (Detail::JsonFields::ToColor(*it, c)) {
            d.StartColors.push_back(c);
        } else if (it->is_array()) {
            for (size_t i = 0; i < it->size(); ++i) {
                if (Detail::JsonFields::ToColor((*it)[i], c))
                    d.StartColors.push_back(c);
                else
                    f.Problem(path + "/startColor/" + std::to_string(i), "expected a colour");
            }
        } else {
            f.Problem(path + "/startColor", "expected a colour or an array of colours");
        }
    }
    d.UseTint = f.Bool(e, path, "useTint", false);
    d.Blend = static_cast<ParticleBlend>(f.Enum(e, path, "blend", {"Additive", "Alpha"}, 0));
    d.Sprite = static_cast<ParticleSprite>(
        f.Enum(e, path, "sprite", {"Circle", "Glow", "Square", "Spark", "Ring", "Star"}, 1));
    d.Stretch = f.Float(e, path, "stretch", 0.0f, 0.0f, 10.0f);
    d.Intensity = f.Float(e, path, "intensity", 1.0f, 0.0f, 100.0f);
    d.Flutter = f.Float(e, path, "flutter", 0.0f, 0.0f, 100.0f);
    if (d.Rate <= 0.0f && d.Bursts.empty()) f.Problem(path, "emits nothing: give \"rate\" or \"bursts\"");
    return true;
}

} // namespace

// Gives null when the text doesn't parse, when "emitters" is missing or empty, or when none of its
// entries can be read. A bad entry among good ones is left out, so an emitter's index here can
// differ from its index in the file.
std::shared_ptr<const EffectDef> EffectDef::FromJsonText(std::string_view text, const std::string& label) {
    Detail::JsonFields f(label);
    auto doc = f.Parse(text);
    if (!doc) return nullptr;
    auto def = std::make_shared<EffectDef>();
    def->Name = label;
    auto it = doc->find("emitters");
    if (it == doc->end() || !it->is_array() || it->empty()) {
        f.Problem("/emitters", "expected a non-empty array of emitters");
        return nullptr;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        EmitterDef e;
        if (ReadEmitter(f, (*it)[i], "/emitters/" + std::to_string(i), e))
            def->Emitters.push_back(std::move(e));
    }
    if (def->Emitters.empty()) return nullptr;
    return def;
}

EffectLibrary::EffectLibrary(std::filesystem::path assetsRoot) : root(std::move(assetsRoot)) {}

// A failed load is cached as null too, so a missing file isn't searched for and logged again on
// each spawn. Add can still replace the entry.
std::shared_ptr<const EffectDef> EffectLibrary::Load(std::string_view resourcePath) {
    std::string key(resourcePath);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::filesystem::path file = root / (key + ".json");
    std::ifstream in(file);
    std::shared_ptr<const EffectDef> def;
    if (!in) {
        Log::Error("effect {} not found ({})", key, file.string());
    } else {
        std::stringstream ss;
        ss << in.rdbuf();
        def = EffectDef::FromJsonText(ss.str(), key + ".json");
    }
    cache[key] = def;
    return def;
}

// Replaces any entry under the same path. Running instances hold their own reference to the old
// definition and finish with it.
void EffectLibrary::Add(std::string resourcePath, std::shared_ptr<const EffectDef> effect) {
    cache[std::move(resourcePath)] = std::move(effect);
}

// The xorshift state must not be zero, or it would stay zero for ever, so seed 0 becomes 1. A null
// library is allowed as long as effects are spawned from definitions and not by name.
ParticleWorld::ParticleWorld(EffectLibrary* library, uint32_t seed)
    : library(library), rng(seed ? seed : 1) {}

float ParticleWorld::Random01() {
    // xorshift64*: fast, and good enough to scatter sparks.
    rng ^= rng >> 12;
    rng ^= rng << 25;
    rng ^= rng >> 27;
    uint64_t v = rng * 2685821657736338717ull;
    // The top 24 bits fit a float exactly, so the result is at least 0 and strictly below 1.
    return static_cast<float>(v >> 40) / static_cast<float>(1ull << 24);
}

// Even over the whole sphere, because slices of equal height in z have equal area; z = 0.6 gives r
// = 0.8. The max keeps rounding from putting a negative number under the root.
glm::vec3 ParticleWorld::RandomUnit() {
    float z = Random01() * 2.0f - 1.0f;
    float a = Random01() * glm::two_pi<float>();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return glm::vec3(r * std::cos(a), r * std::sin(a), z);
}

EffectId ParticleWorld::Spawn(std::string_view name, const glm::vec3& position) {
    SpawnParams p;
    p.Position = position;
    return Spawn(name, p);
}

EffectId ParticleWorld::Spawn(std::string_view name, const SpawnParams& params) {
    if (!library) {
        Log::Error("effect {}: no effect library to load it from", name);
        return {};
    }
    return Spawn(library->Load(name), params);
}

// Takes the last freed slot or grows the array, which may move the instances, so a pointer from
// Get must not be kept across a spawn. The generation isn't reset on reuse, because it is what
// tells old ids from new ones.
EffectId ParticleWorld::Spawn(std::shared_ptr<const EffectDef> effect, const SpawnParams& params) {
    if (!effect || effect->Emitters.empty()) return {};
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(instances.size());
        instances.emplace_back();
    }
    Instance& inst = instances[index];
    inst.Alive = true;
    inst.Stopped = false;
    inst.Time = 0.0f;
    inst.Params = params;
    inst.Params.Scale = std::isfinite(params.Scale) ? std::max(params.Scale, 0.0f) : 1.0f;
    inst.Def = std::move(effect);
    inst.Emitters.assign(inst.Def->Emitters.size(), EmitterState{});
    // Bursts at time 0 fire at once, so an effect shows on the frame it is spawned.
    Step(inst, 0.0f);
    // The generation is read after the step, which relies on a step of zero length not freeing the
    // slot.
    return {index, inst.Generation};
}

// Kill raises the generation, so an id from generation 4 stops matching once its slot is at 5,
// even if a new effect lives there.
ParticleWorld::Instance* ParticleWorld::Get(EffectId id) {
    if (id.Index >= instances.size()) return nullptr;
    Instance& inst = instances[id.Index];
    return inst.Alive && inst.Generation == id.Generation ? &inst : nullptr;
}

const ParticleWorld::Instance* ParticleWorld::Get(EffectId id) const {
    return const_cast<ParticleWorld*>(this)->Get(id);
}

// Steers what is emitted from now on; particles already out are stored in world space and don't
// follow.
void ParticleWorld::SetTransform(EffectId id, const glm::vec3& position, const glm::quat& rotation) {
    if (Instance* inst = Get(id)) {
        inst->Params.Position = position;
        inst->Params.Rotation = rotation;
    }
}

void ParticleWorld::SetScale(EffectId id, float scale) {
    if (Instance* inst = Get(id)) inst->Params.Scale = std::isfinite(scale) ? std::max(scale, 0.0f) : 1.0f;
}

// Ends emission but lets living particles play out; Step frees the slot after the last one.
void ParticleWorld::Stop(EffectId id) {
    if (Instance* inst = Get(id)) inst->Stopped = true;
}

// Removes the particles at once and may release the last reference to the definition, so a caller
// must not touch either afterwards. A second Kill with the same id finds nothing, which keeps the
// slot from entering the free list twice.
void ParticleWorld::Kill(EffectId id) {
    if (Instance* inst = Get(id)) {
        inst->Alive = false;
        inst->Generation++;
        inst->Emitters.clear();
        inst->Def.reset();
        freeSlots.push_back(id.Index);
    }
}

bool ParticleWorld::IsAlive(EffectId id) const {
    return Get(id) != nullptr;
}

// The slots stay and keep their generations, so ids handed out earlier can't match effects spawned
// later.
void ParticleWorld::Clear() {
    for (uint32_t i = 0; i < instances.size(); ++i)
        if (instances[i].Alive) Kill({i, instances[i].Generation});
}

size_t ParticleWorld::LiveEffects() const {
    size_t n = 0;
    for (auto& i : instances)
        n += i.Alive ? 1 : 0;
    return n;
}

size_t ParticleWorld::LiveParticles() const {
    size_t n = 0;
    for (auto& i : instances)
        if (i.Alive)
            for (auto& e : i.Emitters)
                n += e.Particles.size();
    return n;
}

// The cap counts this emitter's living particles; those beyond it are dropped, not saved for
// later. Scale, rotation and position are applied here, once, at birth.
void ParticleWorld::Emit(Instance& inst, const EmitterDef& d, EmitterState& state, int count) {
    const SpawnParams& p = inst.Params;
    float s = p.Scale;
    for (int i = 0; i < count && static_cast<int>(state.Particles.size()) < d.MaxParticles; ++i) {
        glm::vec3 offset(0.0f), dir = d.Direction;
        switch (d.Shape) {
        case EmitShape::Point:
            dir = RandomUnit();
            break;
        case EmitShape::Sphere:
        case EmitShape::Hemisphere: {
            dir = RandomUnit();
            // Mirrors a direction from the wrong half across the plane through the centre: with
            // axis +y, (0.6, -0.8, 0) becomes (0.6, 0.8, 0).
            if (d.Shape == EmitShape::Hemisphere && glm::dot(dir, d.Direction) < 0.0f)
                dir -= 2.0f * glm::dot(dir, d.Direction) * d.Direction;
            // The cube root fills the volume evenly: half the radius encloses an eighth of the
            // volume, and the cube root of 0.125 is 0.5.
            offset = dir * d.Radius * std::cbrt(Random01());
            break;
        }
        case EmitShape::Cone:
        case EmitShape::Circle: {
            glm::vec3 axis = d.Direction;
            // The cross product with y shrinks to zero as the axis nears y, so steep axes use x
            // instead.
            glm::vec3 t1 = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0)))
                                                   : glm::normalize(glm::cross(axis, glm::vec3(1, 0, 0)));
            glm::vec3 t2 = glm::cross(axis, t1);
            float a = Random01() * glm::two_pi<float>();
            glm::vec3 radial = t1 * std::cos(a) + t2 * std::sin(a);
            if (d.Shape == EmitShape::Cone) {
                float cosMax = std::cos(glm::radians(d.ConeAngle));
                // Drawing the cosine evenly spreads directions evenly over the cap instead of
                // crowding them at the axis. A cone angle of 60 degrees gives cosMax = 0.5, and a
                // draw of 0.5 then gives cosT = 0.75, about 41 degrees off the axis.
                float cosT = 1.0f - Random01() * (1.0f - cosMax);
                float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
                dir = axis * cosT + radial * sinT;
                // The square root spreads starting points evenly over the disc. Sharing `radial`
                // with the direction makes particles fan outwards from where they start.
                offset = radial * d.Radius * std::sqrt(Random01());
            } else {
                dir = radial;
                offset = radial * d.Radius;
            }
            break;
        }
        case EmitShape::Box:
            offset = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * d.BoxSize;
            break;
        }
        Particle q;
        q.Position = p.Position + p.Rotation * (offset * s);
        q.Velocity = p.Rotation * dir * RandomRange(d.Speed) * s;
        q.Age = 0.0f;
        // Collect divides by Life, so it has to stay above zero.
        q.Life = std::max(RandomRange(d.Lifetime), 0.01f);
        q.Size = RandomRange(d.Size) * s;
        q.Rotation = glm::radians(RandomRange(d.Rotation));
        q.Spin = glm::radians(RandomRange(d.Spin));
        q.FlutterPhase = Random01() * glm::two_pi<float>();
        glm::vec4 c(1.0f);
        if (!d.StartColors.empty()) {
            // With three colours a draw of 0.7 gives index 2; the min keeps the index inside the
            // list.
            size_t k =
                std::min(d.StartColors.size() - 1, static_cast<size_t>(Random01() * d.StartColors.size()));
            c = d.StartColors[k];
        }
        if (d.UseTint) c *= p.Tint;
        q.Color = c;
        state.Particles.push_back(q);
    }
}

void ParticleWorld::Step(Instance& inst, float dt) {
    const EffectDef& def = *inst.Def;
    float prevTime = inst.Time;
    inst.Time += dt;
    bool anyEmitting = false, anyParticles = false;
    for (size_t k = 0; k < def.Emitters.size(); ++k) {
        const EmitterDef& d = def.Emitters[k];
        EmitterState& st = inst.Emitters[k];
        // Age what is there first, so particles born this step start with age 0.
        for (size_t i = 0; i < st.Particles.size();) {
            Particle& q = st.Particles[i];
            q.Age += dt;
            if (q.Age >= q.Life) {
                // The last particle fills the gap, which is quick but changes the order. `i` stays
                // where it is so that the moved particle is aged too.
                q = st.Particles.back();
                st.Particles.pop_back();
                continue;
            }
            // Velocity changes before position, so this step already moves at the new speed.
            // Gravity follows the scale but not the effect's rotation. Exponential drag slows
            // without ever reversing: drag 2 over half a second leaves about 37% of the speed.
            q.Velocity += d.Gravity * inst.Params.Scale * dt;
            if (d.Drag > 0.0f) q.Velocity *= std::exp(-d.Drag * dt);
            q.Position += q.Velocity * dt;
            q.Rotation += q.Spin * dt;
            ++i;
        }
        // Emission, in the emitter's own clock.
        float t = inst.Time - d.Delay;
        // During the delay t is negative, which counts as emitting and keeps a waiting effect from
        // being freed.
        bool emitting = !inst.Stopped && (d.Loop || t <= d.Duration);
        if (!inst.Stopped && t >= 0.0f) {
            float prevT = prevTime - d.Delay;
            if (d.Rate > 0.0f && (d.Loop || prevT < d.Duration)) {
                // Counts just the part of the step inside the emission window: with a duration of
                // 1, prevT = 0.9 and t = 1.1 give a span of 0.1.
                float span = std::min(t, d.Loop ? t : d.Duration) - std::max(prevT, 0.0f);
                st.Accumulator += std::max(span, 0.0f) * d.Rate;
                // The fraction carries over to later steps. At rate 50 each step of 0.025 s adds
                // 1.25, so four steps emit 1, 1, 1 and 2.
                int n = static_cast<int>(st.Accumulator);
                st.Accumulator -= static_cast<float>(n);
                Emit(inst, d, st, n);
            }
            // Bursts fire once per cycle of the duration when looping.
            while (!d.Bursts.empty()) {
                // A looping emitter with a duration of 1 and a burst at 0.25 fires at 0.25, 1.25,
                // 2.25 and so on. The loop runs until the next burst isn't due, so one long step
                // can fire several.
                if (st.NextBurst >= d.Bursts.size()) {
                    if (!d.Loop) break;
                    if (t < (st.Cycle + 1) * d.Duration) break;
                    st.Cycle++;
                    st.NextBurst = 0;
                }
                const auto& b = d.Bursts[st.NextBurst];
                if (t < st.Cycle * d.Duration + b.Time) break;
                Emit(inst, d, st, static_cast<int>(std::lround(RandomRange(b.Count))));
                st.NextBurst++;
            }
        }
        // A burst may lie past the duration, so pending ones keep the effect alive as well.
        bool burstsPending = !inst.Stopped && st.NextBurst < d.Bursts.size();
        anyEmitting = anyEmitting || emitting || burstsPending;
        anyParticles = anyParticles || !st.Particles.empty();
    }
    // The dt test spares the zero-length step in Spawn. Kill comes last because it clears the
    // emitters and lets go of the definition used above. The index comes from the address, so
    // `inst` has to be an element of `instances`.
    if (!anyEmitting && !anyParticles && dt > 0.0f) {
        uint32_t index = static_cast<uint32_t>(&inst - instances.data());
        Kill({index, inst.Generation});
    }
}

void ParticleWorld::Update(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    // Long frames are split so bursts and gravity stay stable after a hitch.
    int steps = std::min(8, static_cast<int>(std::ceil(dt / (1.0f / 30.0f))));
    float step = dt / steps;
    for (int s = 0; s < steps; ++s)
        for (auto& inst : instances)
            if (inst.Alive) Step(inst, step);
}

namespace {

/// How long a drawn effect can last: its last emission (the duration or a later burst) after its delay,
/// then its longest particle life; forever when an emitter loops.
float LongestLife(const EffectDef& def) {
    float end = 0.0f;
    for (const EmitterDef& d : def.Emitters) {
        if (d.Loop) return std::numeric_limits<float>::infinity();
        // A delay of 0.5, a duration of 1, a burst at 2 and lives of up to 1.5 add up to 4
        // seconds.
        float last = d.Duration;
        for (const auto& b : d.Bursts)
            last = std::max(last, b.Time);
        end = std::max(end, d.Delay + last + std::max(d.Lifetime.x, d.Lifetime.y));
    }
    return end;
}

} // namespace

// Advances the clocks alone: particles neither age nor appear. A stopped effect goes at once, as
// it had nothing left but its remaining particles. A looping one has no end time and stays until
// it is stopped or killed.
void ParticleWorld::UpdateUnseen(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    for (uint32_t i = 0; i < instances.size(); ++i) {
        Instance& inst = instances[i];
        if (!inst.Alive) continue;
        inst.Time += dt;
        if (inst.Stopped || inst.Time >= LongestLife(*inst.Def)) Kill({i, inst.Generation});
    }
}

// Appends to `out` without clearing it, so the caller decides when the list starts afresh.
void ParticleWorld::Collect(std::vector<ParticleView>& out) const {
    for (auto& inst : instances) {
        if (!inst.Alive) continue;
        for (size_t k = 0; k < inst.Emitters.size(); ++k) {
            const EmitterDef& d = inst.Def->Emitters[k];
            for (auto& q : inst.Emitters[k].Particles) {
                // Step removes particles once Age reaches Life, so t runs from 0 to just under 1,
                // matching the range of the curve keys.
                float t = q.Age / q.Life;
                ParticleView v;
                v.Position = q.Position;
                v.Velocity = q.Velocity;
                v.Size = q.Size * Evaluate(d.SizeOverLife, t, 1.0f);
                v.Rotation = q.Rotation;
                glm::vec4 c = q.Color * Evaluate(d.ColorOverLife, t, glm::vec4(1.0f));
                // Intensity scales the colour but not the alpha, so colours may go above 1 while
                // alpha is held between 0 and 1.
                v.Color = glm::vec4(glm::vec3(c) * d.Intensity, glm::clamp(c.a, 0.0f, 1.0f));
                v.Stretch = d.Stretch;
                // A flutter of 1 makes half a cycle per second, from 1 to -1 for phase 0; the
                // random phase keeps particles from flipping together.
                v.FlipScale =
                    d.Flutter > 0.0f ? std::cos(q.FlutterPhase + q.Age * d.Flutter * glm::pi<float>()) : 1.0f;
                v.Sprite = d.Sprite;
                v.Blend = d.Blend;
                out.push_back(v);
            }
        }
    }
}

} // namespace Engine::Render
