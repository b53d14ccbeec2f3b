#pragma once
// The line in front of the cannon, and the two walls that close the field.
//
// DangerZone carries a trigger across the field: a cube that touches it hurts the cannon by its hit
// points and dies (the cube does that, seeing this component on the trigger's object). It also warns:
// while enabled it hears LevelPositionChanged (the lowest z of the nearest cube); within
// `distanceToActivate` of the zone's z the warning line is shown and blinks (alpha 0 -> 1 -> 0 over
// 1.25 s, one sound per blink; a blink is never restarted while it runs), beyond it the line is hidden.
// No reports come while the block stands, so the line keeps its last state then.
//
// FloorCollider marks the floor behind the cannon, where balls end their flight. TopCollider moves the
// far wall, once on its first frame, to where the top edge of the screen meets the wall's horizontal
// plane, so the field fits any screen shape. Main thread only.
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundConfig.h"

#include <optional>

namespace Orvane::Gameplay {

class DangerZone : public Engine::Component {
    ENGINE_COMPONENT(DangerZone)
public:
    /// Length of one warning blink, seconds.
    static constexpr float AnimationDuration = 1.25f;

    /// Warning distance along z, world units.
    float distanceToActivate = 2.0f;
    /// The warning line; its object is shown only within the warning distance.
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    /// Played at the start of each blink.
    Audio::SoundID dangerSound;

    static void Describe(Engine::Fields<DangerZone>& f) {
        f.Field("distanceToActivate", &DangerZone::distanceToActivate)
            .Field("lineRenderer", &DangerZone::lineRenderer)
            .Field("dangerSound", &DangerZone::dangerSound);
    }

    bool IsAnimated() const { return isAnimated; }
    /// The warning line's alpha as last set.
    float LineAlpha() const { return lineAlpha; }
    /// Whether the line's object is shown.
    bool IsLineShown() const;
    /// Sets the line's alpha (clamped to [0, 1]), keeping its colour.
    void SetAlpha(float value);
    /// Handles one report of the nearest cube's z.
    void OnLevelPositionChanged(float z);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Animate();

    bool isAnimated = false;
    float lineAlpha = 0.0f;
    Engine::TweenHandle blink;
};

class FloorCollider : public Engine::Component {
    ENGINE_COMPONENT(FloorCollider)
};

class TopCollider : public Engine::Component {
    ENGINE_COMPONENT(TopCollider)
public:
    /// The world z where `ray` meets the horizontal plane through `wall`; none when the ray is
    /// parallel to it or meets it behind its origin.
    static std::optional<float> PlacementZ(const Engine::Render::Ray& ray, const glm::vec3& wall);
    /// Moves the wall along z to the top edge of what the main camera shows.
    void Place();

    void Start() override;
};

} // namespace Orvane::Gameplay
