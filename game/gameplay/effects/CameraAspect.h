#pragma once
// Keeps the field's width on screen the same on every screen shape. The camera's projection becomes
// Scale(k, k, 1) x its default projection, with k = screen aspect (width / height) / 0.5625, the 9:16
// reference shape: the horizontal extent of the view is always the one a 9:16 screen has, so taller
// screens see more of the field's length and wider ones less. The scaled projection is worked out from
// the default one each time the camera needs it, so a resize, a rotation or a change of the camera's
// fields is followed at once. Disabling the component gives the camera back its default projection.
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"

namespace Orvane::Cameras {

class CameraAspect : public Engine::Component {
    ENGINE_COMPONENT(CameraAspect)
public:
    /// Width / height of the reference screen shape (9:16).
    static constexpr float ReferenceAspect = 0.5625f;

    /// The factor applied for a screen of `aspect` (width / height).
    static float ScaleFor(float aspect) { return aspect / ReferenceAspect; }
    /// The camera kept (the `cam` field, else the camera on this object), or nullptr.
    Engine::Camera* Cam() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(Engine::Fields<CameraAspect>& f) { f.Field("cam", &CameraAspect::cam); }

private:
    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<Engine::Camera> hooked;
};

} // namespace Orvane::Cameras
