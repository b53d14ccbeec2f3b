#pragma once
// UIAnimator: named states ("Show", "Hide", any other) made of tween tracks,
// played on demand and reported when they end.
//
// A state's tracks each drive one property of the animator's object or of a
// descendant (by path): Alpha (the CanvasGroup there, else its graphic's
// alpha), Scale (times the rest scale), Position (an offset from the rest
// anchoredPosition), Rotation (degrees about z added to the rest rotation),
// Color (the graphic's colour), Fill (an Image's fillAmount) or Size (an offset
// from the rest sizeDelta). A track runs `duration` seconds after `delay`,
// eased; without `from` it starts from the value it finds when the state
// starts. Before its delay a track holds its start value only when no earlier
// track of the state drives the same property (so a pop-in never flashes its
// final pose); after its end it holds its end value. Rest values are taken
// the first time the animator plays.
//
// Play(state, normalizedTime) starts a state; values apply at the next
// Update. Update(dt) advances and applies at once, so Play then Update(0)
// shows the state's first frame in the same frame. The animator updates
// itself every frame in unscaled time (screens animate while the game is
// paused) unless it is set to scaled time. A state that is not looping ends
// when its time reaches its length (the latest track end, or `length` when
// longer): it holds its last pose, onStateEnd runs with the state's name, and
// its endEvent (if named) goes to onEvent and to every IAnimationEventHandler
// on the animator's object. Timed events fire as their time is passed. An
// Update of 0 s never reports an end or an event. States come from an
// animation set asset (`controller`, e.g. "UI/Animations/Screen") and from the
// animator's own `states`, which replace states of the same name.
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Validation.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Engine::UI {

enum class AnimProperty { Alpha, Scale, Position, Rotation, Color, Fill, Size };

/// Up to four numbers: a number, an array, or a "#rrggbb[aa]" colour in JSON; none = "from the current
/// value".
struct AnimValue {
    glm::vec4 v{0.0f};
    int count = 0;
    bool IsSet() const { return count > 0; }
};

struct AnimTrack {
    std::string target; ///< object path from the animator ("" = its own object)
    AnimProperty property = AnimProperty::Alpha;
    AnimValue from;
    AnimValue to;
    float duration = 0.25f;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    static void Describe(Fields<AnimTrack>& f);
};

struct AnimEvent {
    float time = 0; ///< seconds from the state's start
    std::string name;
    static void Describe(Fields<AnimEvent>& f) {
        f.Field("time", &AnimEvent::time).Field("name", &AnimEvent::name);
    }
};

struct AnimState {
    std::string name;
    std::vector<AnimTrack> tracks;
    bool loop = false;
    float length = 0; ///< seconds; the latest track end when shorter
    std::string endEvent;
    std::vector<AnimEvent> events;
    /// Seconds until the state ends (or loops).
    float Length() const;
    static void Describe(Fields<AnimState>& f);
};

/// An asset of shared states (assets/UI/Animations/*.json: { "states": [...] }).
struct AnimationSet {
    std::vector<AnimState> states;
    static void Describe(Fields<AnimationSet>& f) { f.Field("states", &AnimationSet::states); }
};

/// Components on the animator's object that hear its named events.
class IAnimationEventHandler {
public:
    virtual ~IAnimationEventHandler() = default;
    virtual void OnAnimationEvent(const std::string& name) = 0;
};

class UIAnimator final : public Component, public IValidatable {
    ENGINE_COMPONENT(UIAnimator)
public:
    static void Describe(Fields<UIAnimator>& f);

    /// A stable 32-bit hash of a state name.
    static int StringToHash(std::string_view name);

    bool HasState(std::string_view name) const;
    /// Starts a state at a fraction of its length; false (and a log line) when there is no such state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    bool Play(int stateHash, float normalizedTime = 0.0f);
    /// Advances by dt seconds and applies the values now.
    void Update(float dt);
    /// Stops the current state where it is (no end report).
    void Stop();

    /// True while `state` plays and has not ended (looping states play until stopped).
    bool IsPlaying(std::string_view state) const;
    bool IsPlaying() const;
    const std::string& CurrentState() const;
    /// Time in the current state over its length (1 once ended).
    float NormalizedTime() const;
    bool UnscaledTime() const { return unscaledTime; }
    void SetUnscaledTime(bool v) { unscaledTime = v; }

    Event<const std::string&> onStateEnd;
    Event<const std::string&> onEvent;

    void Update() override;
    void OnEnable() override;
    void Validate(ValidationReport& report) const override;

    struct Binding; // where a track writes (internal)

private:
    const AnimState* Find(std::string_view name) const;
    const AnimState* FindHash(int hash) const;
    void Begin(const AnimState& s, float normalizedTime);
    void Apply();
    void CaptureRest();
    void Fire(const std::string& name);

    Asset<AnimationSet> controller;
    std::vector<AnimState> states;
    std::string playOnEnable;
    bool unscaledTime = true;

    const AnimState* current = nullptr;
    std::string currentName;
    float time = 0;
    bool ended = false;
    struct Impl;
    std::shared_ptr<Impl> impl;
    bool restCaptured = false;
};

} // namespace Engine::UI

ENGINE_ENUM_NAMES(Engine::UI::AnimProperty, {Engine::UI::AnimProperty::Alpha, "Alpha"},
                  {Engine::UI::AnimProperty::Scale, "Scale"},
                  {Engine::UI::AnimProperty::Position, "Position"},
                  {Engine::UI::AnimProperty::Rotation, "Rotation"},
                  {Engine::UI::AnimProperty::Color, "Color"}, {Engine::UI::AnimProperty::Fill, "Fill"},
                  {Engine::UI::AnimProperty::Size, "Size"});

namespace Engine {
template <> struct Serializer<UI::AnimValue> {
    static void Read(const Json& j, UI::AnimValue& out, ReadContext& ctx);
    static Json Write(const UI::AnimValue& v, WriteContext&);
};
} // namespace Engine
