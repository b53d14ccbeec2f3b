#pragma once
// Keeps the field on screen the same way on every screen shape.
//
// Without a field to fit, the camera's projection becomes Scale(k, k, 1) x its default projection, with
// k = screen aspect (width / height) / 0.5625, the 9:16 reference shape: the horizontal extent of the
// view is always the one a 9:16 screen has, so taller screens see more of the field's length and wider
// ones less.
//
// With `fitField` the designer gives the field as a world box (`fieldMin`..`fieldMax`: the walls from
// the danger line to the far end), points that must also be between the bands though they may stand
// wider than the screen (`alsoInView`: the cannon), and the bands the HUD takes: `topInset` reference
// pixels below the top of the safe area (the top bar), `bottomInset` above its bottom, `sideInset` at
// each side. The projection is then A x the default one, A a uniform scale with a vertical lens shift
// (the camera's pose is untouched, so the perspective is the same on every shape): the largest scale
// at which all eight corners of the box lie inside the free part of the screen and the other points
// between the bands, with the box's top (the far end) just under the top band. On a wide screen the box then fills the band down to the bottom one; on a tall
// screen the width limits and the room left over lies below the box, where the cannon stands.
// Reference pixels follow the canvas, which matches the 1080 reference width, and the safe area is
// Engine::UI::Screen's.
//
// The projection is worked out from the default one each time the camera needs it, so a resize, a
// rotation or a change of the camera's fields is followed at once. Disabling the component gives the
// camera back its default projection.
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace Orvane::Cameras {

class CameraAspect : public Engine::Component {
    ENGINE_COMPONENT(CameraAspect)
public:
    /// Width / height of the reference screen shape (9:16).
    static constexpr float ReferenceAspect = 0.5625f;
    /// Width of the reference screen, pixels (the canvas matches it).
    static constexpr float ReferenceWidth = 1080.0f;

    /// Fit the field box between the bands instead of keeping the 9:16 width.
    bool fitField = false;
    /// The world box kept on screen, corners.
    glm::vec3 fieldMin{0.0f};
    glm::vec3 fieldMax{0.0f};
    /// Reference pixels kept free at the top, the bottom and each side of the safe area.
    float topInset = 0.0f;
    float bottomInset = 0.0f;
    float sideInset = 0.0f;
    /// World points kept between the top and bottom bands (their width is not fitted).
    std::vector<glm::vec3> alsoInView;

    /// The factor applied for a screen of `aspect` (width / height) without a field to fit.
    static float ScaleFor(float aspect) { return aspect / ReferenceAspect; }
    /// Scale k and shift s (x' = k x, y' = k y + s) that bring points of normalised device coordinates
    /// `ndc` inside x in [-xLimit, xLimit] and y in [yLow, yHigh], and `heightOnly` inside the same y
    /// range, as described above.
    static glm::vec2 FitScaleAndShift(std::span<const glm::vec2> ndc, std::span<const glm::vec2> heightOnly,
                                      float xLimit, float yLow, float yHigh);
    /// The camera kept (the `cam` field, else the camera on this object), or nullptr.
    Engine::Camera* Cam() const;
    /// The projection this component gives `camera` from its default one.
    glm::mat4 Projection(const Engine::Camera& camera, const glm::mat4& defaultProjection) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Engine::Fields<CameraAspect>& f) {
        f.Field("cam", &CameraAspect::cam)
            .Field("fitField", &CameraAspect::fitField)
            .Field("fieldMin", &CameraAspect::fieldMin)
            .Field("fieldMax", &CameraAspect::fieldMax)
            .Field("topInset", &CameraAspect::topInset)
            .Field("bottomInset", &CameraAspect::bottomInset)
            .Field("sideInset", &CameraAspect::sideInset)
            .Field("alsoInView", &CameraAspect::alsoInView);
    }

private:
    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<Engine::Camera> hooked;
};

} // namespace Orvane::Cameras
