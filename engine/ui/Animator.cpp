/*
 * Plays named UI states, each a set of tracks that move, scale, rotate, tint, fade, fill or resize
 * objects found by path below the animator. Play finds a state and Begin makes it current,
 * capturing rest values first if that has not been done, then a start value per track. From then
 * on Update advances the clock, Apply writes the eased values and Fire sends the events passed on
 * the way. Bindings are keyed by target path, so tracks and states with the same path share one
 * rest pose. Event callbacks may switch the state or destroy the animator, so names are copied
 * beforehand and liveness is checked after each callback.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <cmath>

namespace Engine {

// Null gives an unset value, a number one component, a hex string four and an array as many as it
// has. The count matters later, since WriteProperty treats a three-component colour differently
// from a four-component one. Input of another shape is reported and leaves `out` as it was.
void Serializer<UI::AnimValue>::Read(const Json& j, UI::AnimValue& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (j.is_number()) {
        float f = 0;
        ReadValue(j, f, ctx);
        out.v = glm::vec4(f, 0, 0, 0);
        out.count = 1;
        return;
    }
    if (j.is_string()) {
        auto c = Color::FromHex(j.get<std::string>());
        if (!c) {
            ctx.Error("\"" + j.get<std::string>() + "\" is not a colour");
            return;
        }
        out.v = c->ToVec4();
        out.count = 4;
        return;
    }
    if (j.is_array() && !j.empty() && j.size() <= 4) {
        // Filled in a local first, so a bad element halfway through the array does not leave `out`
        // half changed.
        UI::AnimValue v;
        for (size_t i = 0; i < j.size(); ++i) {
            ReadScope s(ctx, i);
            if (!j[i].is_number()) {
                ctx.Error(std::string("expected a number, found ") + std::string(JsonKindName(j[i])));
                return;
            }
            v.v[static_cast<int>(i)] = j[i].get<float>();
        }
        v.count = static_cast<int>(j.size());
        out = v;
        return;
    }
    ctx.Error(std::string("expected a number, an array of up to 4 numbers or a colour, found ") +
              std::string(JsonKindName(j)));
}

// Colours go out as an array of four numbers, not as the hex string they may have been read from;
// Read accepts both.
Json Serializer<UI::AnimValue>::Write(const UI::AnimValue& v, WriteContext&) {
    if (v.count == 0) return nullptr;
    if (v.count == 1) return Detail::FloatForWriting(v.v.x);
    Json a = Json::array();
    for (int i = 0; i < v.count; ++i)
        a.push_back(Detail::FloatForWriting(v.v[i]));
    return a;
}

} // namespace Engine

namespace Engine::UI {

void AnimTrack::Describe(Fields<AnimTrack>& f) {
    f.Field("target", &AnimTrack::target)
        .Field("property", &AnimTrack::property)
        .Field("from", &AnimTrack::from)
        .Field("to", &AnimTrack::to)
        .Field("duration", &AnimTrack::duration)
        .Field("delay", &AnimTrack::delay)
        .Field("ease", &AnimTrack::ease);
}

void AnimState::Describe(Fields<AnimState>& f) {
    f.Field("name", &AnimState::name)
        .Field("tracks", &AnimState::tracks)
        .Field("loop", &AnimState::loop)
        .Field("length", &AnimState::length)
        .Field("endEvent", &AnimState::endEvent)
        .Field("events", &AnimState::events);
}

// The latest of the set length, the end of the last track and the last event, so `length` can add
// time at the end but cannot cut a track short. With length 0, a track of delay 0.2 and duration
// 0.3 and an event at 0.8, the result is 0.8.
float AnimState::Length() const {
    float l = std::max(0.0f, length);
    for (const AnimTrack& t : tracks)
        l = std::max(l, std::max(0.0f, t.delay) + std::max(0.0f, t.duration));
    for (const AnimEvent& e : events)
        l = std::max(l, e.time);
    return l;
}

void UIAnimator::Describe(Fields<UIAnimator>& f) {
    f.Field("controller", &UIAnimator::controller)
        .Field("states", &UIAnimator::states)
        .Field("playOnEnable", &UIAnimator::playOnEnable)
        .Field("unscaledTime", &UIAnimator::unscaledTime);
}

// Mixes in one byte at a time: XOR, then multiply. The arithmetic is unsigned because overflow
// must wrap, and the final cast can give a negative number. The result depends on letter case, and
// Play by hash finds a state only if the caller's number came from these same steps.
int UIAnimator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Where each track writes, resolved once per target.
struct UIAnimator::Binding {
    Ref<GameObject> object;
    Ref<RectTransform> rect;
    Ref<CanvasGroup> group;
    Ref<Graphic> graphic;
    Ref<Image> image;
    // Stays false when the path led to no object; Apply then skips the track.
    bool found = false;
    // Rest values.
    glm::vec2 anchored{0.0f}, size{0.0f};
    // Scale tracks are factors on this value, while position, size and rotation tracks are offsets
    // from their rest values.
    glm::vec3 scale{1.0f};
    glm::quat rotation{1, 0, 0, 0};
    Color color;
    // Set even when the lookup fails, so a missing target is looked up and warned about once,
    // however many tracks name it.
    bool rested = false;
};

struct UIAnimator::Impl {
    std::unordered_map<std::string, Binding> bindings;
    std::vector<glm::vec4> from;   // per track of the current state
    std::vector<bool> holdsBefore; // per track: applies its start value before its delay
};

namespace {

// An empty path or "." means the animator's own object. The result can be null, and callers must
// check it.
GameObject* FindTarget(GameObject& root, const std::string& path) {
    if (path.empty() || path == ".") return &root;
    return root.Find(path);
}

} // namespace

// The animator's own states come before the controller's, so a local state hides a shared one of
// the same name. The pointer leads into one of those vectors and Begin keeps it as `current`, so
// the vectors must not be changed while the state is in use.
const AnimState* UIAnimator::Find(std::string_view name) const {
    for (const AnimState& s : states)
        if (s.name == name) return &s;
    if (controller)
        for (const AnimState& s : controller->states)
            if (s.name == name) return &s;
    return nullptr;
}

// Same search order as Find. Names are hashed on every call, and if two names share a hash the
// first one found wins.
const AnimState* UIAnimator::FindHash(int hash) const {
    for (const AnimState& s : states)
        if (StringToHash(s.name) == hash) return &s;
    if (controller)
        for (const AnimState& s : controller->states)
            if (StringToHash(s.name) == hash) return &s;
    return nullptr;
}

bool UIAnimator::HasState(std::string_view name) const {
    return Find(name) != nullptr;
}

// Visits the tracks of all states, not just the one about to play, so the rest pose is read before
// this animator has moved anything. Capturing after a state had run would take its offsets as the
// new rest pose, and they would add up.
void UIAnimator::CaptureRest() {
    if (!impl) impl = std::make_shared<Impl>();
    auto visit = [&](const AnimState& s) {
        for (const AnimTrack& t : s.tracks) {
            Binding& b = impl->bindings[t.target];
            if (b.rested) continue;
            b.rested = true;
            GameObject* o = FindTarget(GetGameObject(), t.target);
            if (!o) {
                Log::Warn("{}: animator state \"{}\": no object at \"{}\"", ObjectPath(GetGameObject()),
                          s.name, t.target);
                continue;
            }
            b.found = true;
            b.object = o;
            b.rect = RectTransform::Find(*o);
            b.group = o->GetComponent<CanvasGroup>();
            b.graphic = o->GetComponent<Graphic>();
            b.image = o->GetComponent<Image>();
            if (RectTransform* rt = b.rect.Get()) {
                b.anchored = rt->AnchoredPosition();
                b.size = rt->SizeDelta();
            }
            b.scale = o->GetTransform().LocalScale();
            b.rotation = o->GetTransform().LocalRotation();
            if (Graphic* g = b.graphic.Get()) b.color = g->GetColor();
        }
    };
    for (const AnimState& s : states)
        visit(s);
    if (controller)
        for (const AnimState& s : controller->states)
            visit(s);
    restCaptured = true;
}

namespace {

glm::vec4 ReadProperty(const UIAnimator::Binding& b, AnimProperty p);
void WriteProperty(UIAnimator::Binding& b, AnimProperty p, const glm::vec4& v, int count);

} // namespace

// Sets up the state without writing to any object; the next Update does the first Apply. A
// normalizedTime of 0.5 in a 2 second state starts at 1 second, and events before that moment are
// not fired.
void UIAnimator::Begin(const AnimState& s, float normalizedTime) {
    if (!restCaptured) CaptureRest();
    current = &s;
    currentName = s.name;
    time = std::clamp(normalizedTime, 0.0f, 1.0f) * s.Length();
    ended = false;
    impl->from.assign(s.tracks.size(), glm::vec4(0.0f));
    impl->holdsBefore.assign(s.tracks.size(), false);
    for (size_t i = 0; i < s.tracks.size(); ++i) {
        const AnimTrack& t = s.tracks[i];
        Binding& b = impl->bindings[t.target];
        // Without a `from`, the track starts at the property's present value, so a new state
        // carries on from where the last one left the object. This is read now, not when the delay
        // ends, so a later track in a chain does not pick up the earlier one's result.
        impl->from[i] = t.from.IsSet() ? t.from.v : ReadProperty(b, t.property);
        // One number means a uniform scale: 1.2 becomes (1.2, 1.2, 1.2).
        if (t.from.IsSet() && t.from.count == 1 && t.property == AnimProperty::Scale)
            impl->from[i] = glm::vec4(t.from.v.x, t.from.v.x, t.from.v.x, 0);
        // Only the first listed track for a target and property may write during its delay. If two
        // Position tracks are chained and the second has a delay of 0.3, its start value would
        // otherwise overwrite the first one's movement until then.
        bool earlier = false;
        for (size_t k = 0; k < i; ++k)
            if (s.tracks[k].target == t.target && s.tracks[k].property == t.property) earlier = true;
        impl->holdsBefore[i] = !earlier;
    }
}

// An unknown name leaves the running state untouched. Playing the current state again restarts it.
bool UIAnimator::Play(std::string_view name, float normalizedTime) {
    const AnimState* s = Find(name);
    if (!s) {
        Log::Warn("{}: animator has no state \"{}\"", ObjectPath(GetGameObject()), name);
        return false;
    }
    Begin(*s, normalizedTime);
    return true;
}

bool UIAnimator::Play(int hash, float normalizedTime) {
    const AnimState* s = FindHash(hash);
    if (!s) {
        Log::Warn("{}: animator has no state with hash {}", ObjectPath(GetGameObject()), hash);
        return false;
    }
    Begin(*s, normalizedTime);
    return true;
}

// Objects keep the values last written; the rest pose is not restored, and neither events nor
// onStateEnd run.
void UIAnimator::Stop() {
    current = nullptr;
    currentName.clear();
    ended = false;
}

// False once a non-looping state has ended, although CurrentState still returns its name.
bool UIAnimator::IsPlaying(std::string_view state) const {
    return current && !ended && currentName == state;
}
bool UIAnimator::IsPlaying() const {
    return current && !ended;
}
const std::string& UIAnimator::CurrentState() const {
    return currentName;
}

// A state of zero length reports 1, which also avoids dividing by zero.
float UIAnimator::NormalizedTime() const {
    if (!current) return 0;
    if (ended) return 1;
    float l = current->Length();
    return l > 0 ? std::clamp(time / l, 0.0f, 1.0f) : 1.0f;
}

namespace {

// The counterpart of WriteProperty, in the same units: scale as a factor of rest, position, size
// and rotation relative to rest, the others absolute. Where the needed component is missing, a
// neutral value is returned.
glm::vec4 ReadProperty(const UIAnimator::Binding& b, AnimProperty p) {
    GameObject* o = b.object.Get();
    if (!o) return glm::vec4(0.0f);
    switch (p) {
    case AnimProperty::Alpha:
        if (CanvasGroup* g = b.group.Get()) return {g->Alpha(), 0, 0, 0};
        if (Graphic* g = b.graphic.Get()) return {g->Alpha(), 0, 0, 0};
        return {1, 0, 0, 0};
    case AnimProperty::Scale: {
        // With rest scale 2 and present scale 3 this gives 1.5. The lower bound avoids division by
        // zero, and the sign keeps mirrored axes right: rest -2 and present -2 give -1 * -1 = 1.
        glm::vec3 s = o->GetTransform().LocalScale() / glm::max(glm::abs(b.scale), glm::vec3(1e-6f)) *
                      glm::sign(b.scale);
        return {s, 0};
    }
    case AnimProperty::Position:
        if (RectTransform* rt = b.rect.Get()) return {rt->AnchoredPosition() - b.anchored, 0, 0};
        return glm::vec4(0.0f);
    case AnimProperty::Rotation: {
        // Undoes the rest rotation on the left, because WriteProperty multiplies the offset on the
        // right of it. Only the Z angle is kept.
        glm::quat delta = glm::inverse(b.rotation) * o->GetTransform().LocalRotation();
        return {Transform::QuatToEuler(delta).z, 0, 0, 0};
    }
    case AnimProperty::Color:
        if (Graphic* g = b.graphic.Get()) return g->GetColor().ToVec4();
        return glm::vec4(1.0f);
    case AnimProperty::Fill:
        if (Image* i = b.image.Get()) return {i->FillAmount(), 0, 0, 0};
        return glm::vec4(1, 0, 0, 0);
    case AnimProperty::Size:
        if (RectTransform* rt = b.rect.Get()) return {rt->SizeDelta() - b.size, 0, 0};
        return glm::vec4(0.0f);
    }
    return glm::vec4(0.0f);
}

void WriteProperty(UIAnimator::Binding& b, AnimProperty p, const glm::vec4& v, int count) {
    GameObject* o = b.object.Get();
    if (!o) return;
    switch (p) {
    case AnimProperty::Alpha:
        // The group comes before the graphic, as in ReadProperty; with a different order the start
        // value would be read from one component and written to the other.
        if (CanvasGroup* g = b.group.Get())
            g->SetAlpha(v.x);
        else if (Graphic* g = b.graphic.Get())
            g->SetAlpha(std::clamp(v.x, 0.0f, 1.0f));
        break;
    case AnimProperty::Scale: {
        glm::vec3 s = count == 1 ? glm::vec3(v.x) : count == 2 ? glm::vec3(v.x, v.y, 1.0f) : glm::vec3(v);
        // Always built from the rest scale, not the present one, so repeated writes do not
        // compound: rest 2 with factor 1.2 gives 2.4 every time.
        o->GetTransform().SetLocalScale(b.scale * s);
        break;
    }
    case AnimProperty::Position:
        if (RectTransform* rt = b.rect.Get()) rt->SetAnchoredPosition(b.anchored + glm::vec2(v));
        break;
    case AnimProperty::Rotation:
        o->GetTransform().SetLocalRotation(b.rotation * Transform::EulerToQuat({0, 0, v.x}));
        break;
    case AnimProperty::Color:
        if (Graphic* g = b.graphic.Get()) {
            Color c(v);
            // A colour given as three numbers leaves the alpha as it is, so it can run beside an
            // Alpha track.
            if (count == 3) c.a = g->Alpha();
            g->SetColor(c);
        }
        break;
    case AnimProperty::Fill:
        if (Image* i = b.image.Get()) i->SetFillAmount(v.x);
        break;
    case AnimProperty::Size:
        if (RectTransform* rt = b.rect.Get()) rt->SetSizeDelta(b.size + glm::vec2(v));
        break;
    }
}

} // namespace

// Values depend only on `time` and what Begin stored, so calling this twice at the same time gives
// the same pose. Tracks write in list order, so of two active tracks on the same property the
// later one wins.
void UIAnimator::Apply() {
    if (!current || !impl) return;
    const AnimState& s = *current;
    for (size_t i = 0; i < s.tracks.size(); ++i) {
        const AnimTrack& t = s.tracks[i];
        Binding& b = impl->bindings[t.target];
        if (!b.found) continue;
        float local = time - t.delay;
        glm::vec4 from = impl->from[i];
        // A track without a `to` holds its start value.
        glm::vec4 to = t.to.IsSet() ? t.to.v : from;
        int count = t.to.IsSet() ? t.to.count : std::max(1, t.from.count);
        if (t.to.IsSet() && t.to.count == 1 && t.property == AnimProperty::Scale)
            to = glm::vec4(t.to.v.x, t.to.v.x, t.to.v.x, 0);
        // Start scales are stored per axis. With a count of 1, WriteProperty would copy x to all
        // axes and lose an uneven start such as (1, 2, 1).
        if (t.property == AnimProperty::Scale) count = 3;
        if (local < 0 && !impl->holdsBefore[i]) continue;
        // With delay 0.2 and duration 0.4, time 0.3 gives local 0.1 and a fraction of 0.25. A zero
        // duration jumps to the end value as soon as the delay is over.
        float frac = local < 0 ? 0.0f : (t.duration <= 0 ? 1.0f : std::clamp(local / t.duration, 0.0f, 1.0f));
        float e = Evaluate(t.ease, frac);
        // The eased value is not clamped, so an ease that exceeds 1 carries the property past
        // `to`.
        WriteProperty(b, t.property, from + (to - from) * e, count);
    }
}

// Tells onEvent listeners first, then the handlers on the same object. A listener may destroy the
// animator, hence the check before GetGameObject is used.
void UIAnimator::Fire(const std::string& name) {
    if (name.empty()) return;
    Ref<UIAnimator> self(this);
    onEvent.Invoke(name);
    if (!self) return;
    // Collected before any is called, because a handler may add or remove components and upset the
    // iteration. Handlers that die in the meantime are skipped.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : GetGameObject().Components())
        if (!c->IsDestroying() && dynamic_cast<IAnimationEventHandler*>(c.get()))
            handlers.emplace_back(c.get());
    for (auto& h : handlers)
        if (Component* c = h.Get()) dynamic_cast<IAnimationEventHandler*>(c)->OnAnimationEvent(name);
}

void UIAnimator::Update(float dt) {
    if (!current) return;
    const AnimState* s = current;
    float length = s->Length();
    float prev = time;
    time += std::max(0.0f, dt);
    // A looping state of zero length has no cycle to wrap in, so it takes the path below and ends.
    if (s->loop && length > 0) {
        // Events between prev and time, across the wrap.
        std::vector<std::string> fired;
        if (dt > 0) {
            float t0 = prev, t1 = time;
            // One pass per cycle touched, so a long frame fires an event once for each cycle it
            // crosses. With length 1, going from 0.8 to 2.3 checks the ranges 0.8 to 1, 0 to 1 and
            // 0 to 0.3, each without its start and with its end.
            while (t1 > t0) {
                float cycleEnd = (std::floor(t0 / length) + 1) * length;
                float a = std::fmod(t0, length), b = std::min(t1, cycleEnd) - (cycleEnd - length);
                for (const AnimEvent& e : s->events)
                    if (e.time > a && e.time <= b) fired.push_back(e.name);
                t0 = std::min(t1, cycleEnd);
            }
        }
        time = std::fmod(time, length);
        Apply();
        Ref<UIAnimator> self(this);
        for (const std::string& n : fired) {
            // `self` must be tested first, since `current` cannot be read once the animator is
            // gone. A switch to another state drops the remaining events.
            if (!self || current != s) return;
            Fire(n);
        }
        return;
    }
    // Stops exactly at the end so that Apply writes the final values even when the frame
    // overshoots.
    if (time >= length) time = length;
    Apply();
    // Comes after Apply, so an ended state keeps holding its final pose, and a frame with no
    // elapsed time still shows the pose but fires nothing.
    if (dt <= 0 || ended) return;
    std::vector<std::string> fired;
    for (const AnimEvent& e : s->events)
        if (e.time > prev && e.time <= time) fired.push_back(e.name);
    // Decided before the callbacks, which may change `time`.
    bool endsNow = time >= length;
    Ref<UIAnimator> self(this);
    for (const std::string& n : fired) {
        if (!self || current != s) return;
        Fire(n);
    }
    if (!self || current != s || !endsNow) return;
    // Set before the end callbacks, so IsPlaying is already false inside them and the end is not
    // reported again next frame.
    ended = true;
    // Copied because the end event's callbacks may change the states. onStateEnd still gets the
    // name of the state that ended, even if the end event started another.
    std::string name = s->name;
    std::string endEvent = s->endEvent;
    Fire(endEvent);
    if (!self) return;
    onStateEnd.Invoke(name);
}

void UIAnimator::OnEnable() {
    // Checked with Find first so that a wrong name does not log a warning on every enable;
    // Validate reports it instead.
    if (!playOnEnable.empty() && Find(playOnEnable)) Play(playOnEnable);
}

void UIAnimator::Update() {
    Update(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// Checks that each target exists and has a component its track can write to, matching what
// WriteProperty looks for. Problems are labelled like states[Open].tracks[0].target.
void UIAnimator::Validate(ValidationReport& r) const {
    auto check = [&](const AnimState& s, const char* where) {
        for (size_t i = 0; i < s.tracks.size(); ++i) {
            const AnimTrack& t = s.tracks[i];
            GameObject* o = FindTarget(GetGameObject(), t.target);
            std::string field = fmt::format("{}[{}].tracks[{}].target", where, s.name, i);
            if (!o) {
                r.Problem(field, fmt::format("no object at \"{}\"", t.target));
                continue;
            }
            bool ok = true;
            switch (t.property) {
            case AnimProperty::Alpha:
                ok = o->GetComponent<CanvasGroup>() || o->GetComponent<Graphic>();
                break;
            case AnimProperty::Color:
                ok = o->GetComponent<Graphic>() != nullptr;
                break;
            case AnimProperty::Fill:
                ok = o->GetComponent<Image>() != nullptr;
                break;
            case AnimProperty::Position:
            case AnimProperty::Size:
                ok = RectTransform::Find(*o) != nullptr;
                break;
            // Scale and rotation need only the object's transform.
            default:
                break;
            }
            if (!ok)
                r.Problem(field, fmt::format("\"{}\" has nothing the {} track can drive", t.target,
                                             EnumName(t.property)));
        }
    };
    for (const AnimState& s : states)
        check(s, "states");
    if (controller)
        for (const AnimState& s : controller->states)
            check(s, "controller");
    if (!playOnEnable.empty() && !Find(playOnEnable))
        r.Problem("playOnEnable", fmt::format("no state \"{}\"", playOnEnable));
}

} // namespace Engine::UI

ENGINE_REGISTER_COMPONENT(Engine::UI::UIAnimator);
