/*
 * Reshapes a camera's projection so that a box in the world fits the part of the screen left free
 * by the safe area and the insets. OnEnable installs a hook on the camera that passes the
 * projection to Projection; this either scales it by ScaleFor of the aspect or projects the box
 * corners, asks FitScaleAndShift for a scale and a vertical shift, and applies both in clip space.
 * OnDisable removes the hook from the same camera.
 */
#include "game/gameplay/effects/CameraAspect.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

ENGINE_REGISTER_COMPONENT(Orvane::Cameras::CameraAspect);

namespace Orvane::Cameras {

Engine::Camera* CameraAspect::Cam() const {
    if (Engine::Camera* assigned = cam.Get()) return assigned;
    return GetGameObject().GetComponent<Engine::Camera>();
}

// The scale is uniform and there is no sideways shift, so only the widest |x| counts. With y from
// -0.5 to 0.5, a band from -0.8 to 0.6, |x| up to 0.5 and xLimit 0.9, height allows 1.4 and width
// 1.8; the result is scale 1.4 and shift 0.6 - 1.4 x 0.5 = -0.1.
glm::vec2 CameraAspect::FitScaleAndShift(std::span<const glm::vec2> ndc, std::span<const glm::vec2> heightOnly,
                                         float xLimit, float yLow, float yHigh) {
    float widest = 0.0f;
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (const glm::vec2& p : ndc) {
        widest = std::max(widest, std::abs(p.x));
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    for (const glm::vec2& p : heightOnly) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    // Without a usable box or band the projection stays as it is: scale 1, shift 0.
    if (ndc.empty() || !(high > low) || !(yHigh > yLow) || !(xLimit > 0.0f)) return {1.0f, 0.0f};
    const float byHeight = (yHigh - yLow) / (high - low);
    const float byWidth = widest > 0.0f ? xLimit / widest : byHeight;
    // The far end stays just under the top band; on a tall screen (the width limits) the room left
    // over goes below the field, to the cannon.
    const float k = std::min(byHeight, byWidth);
    return {k, yHigh - k * high};
}

glm::mat4 CameraAspect::Projection(const Engine::Camera& camera, const glm::mat4& projection) const {
    if (!fitField) {
        const float k = ScaleFor(camera.Aspect());
        return glm::scale(glm::mat4(1.0f), glm::vec3(k, k, 1.0f)) * projection;
    }
    const glm::ivec2 size = Engine::Camera::ScreenSize();
    const float width = static_cast<float>(size.x), height = static_cast<float>(size.y);
    const float pixelsPerReference = width / ReferenceWidth;
    const Engine::UI::Rect safe = Engine::UI::Screen::SafeArea();
    // The free part of the screen in normalised device coordinates.
    const float yHigh = ((safe.Y + safe.Height - topInset * pixelsPerReference) / height) * 2.0f - 1.0f;
    const float yLow = ((safe.Y + bottomInset * pixelsPerReference) / height) * 2.0f - 1.0f;
    const float left = (safe.X + sideInset * pixelsPerReference) / width * 2.0f - 1.0f;
    const float right = (safe.X + safe.Width - sideInset * pixelsPerReference) / width * 2.0f - 1.0f;
    // The fit stays centred on x = 0, so the narrower side sets the limit for both.
    const float xLimit = std::min(-left, right);

    Engine::Render::Camera pose;
    pose.Position = camera.GetTransform().Position();
    pose.Rotation = glm::normalize(camera.GetTransform().Rotation());
    const glm::mat4 viewProjection = projection * pose.ViewMatrix();
    std::array<glm::vec2, 8> corners;
    std::vector<glm::vec2> extra;
    bool behind = false;
    auto project = [&](const glm::vec3& p) {
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        // Stays set once a point fails; the zero returned for that point is never used, since the
        // fit is then skipped.
        behind = behind || clip.w <= 1e-4f;
        return clip.w > 1e-4f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
    };
    // The bits of i pick min or max per axis: i = 5 is max x, min y, max z.
    for (int i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] = project({(i & 1) ? fieldMax.x : fieldMin.x,
                                                   (i & 2) ? fieldMax.y : fieldMin.y,
                                                   (i & 4) ? fieldMax.z : fieldMin.z});
    for (const glm::vec3& p : alsoInView)
        extra.push_back(project(p));
    if (behind) {
        // A point behind the camera cannot be fitted; the plain rule then holds.
        const float k = ScaleFor(camera.Aspect());
        return glm::scale(glm::mat4(1.0f), glm::vec3(k, k, 1.0f)) * projection;
    }
    const glm::vec2 fit = FitScaleAndShift(corners, extra, xLimit, yLow, yHigh);
    // Clip space: x' = k x, y' = k y + s w, so that after the divide y' / w = k (y / w) + s.
    glm::mat4 a(1.0f);
    a[0][0] = fit.x;
    a[1][1] = fit.x;
    // glm indexes the column first, so this entry adds s times w to y.
    a[3][1] = fit.y;
    return a * projection;
}

void CameraAspect::OnEnable() {
    Engine::Camera* camera = Cam();
    if (!camera) return;
    camera->ResetProjectionMatrix();
    // The hook looks its component up at each call, so once the reference is empty the projection
    // passes through unchanged.
    camera->SetProjectionHook(
        [self = Engine::Ref<CameraAspect>(this)](const Engine::Camera& c, const glm::mat4& p) {
            const CameraAspect* aspect = self.Get();
            return aspect ? aspect->Projection(c, p) : p;
        });
    // Kept apart from cam, which may point to another camera by the time OnDisable runs.
    hooked = camera;
}

void CameraAspect::OnDisable() {
    if (Engine::Camera* camera = hooked.Get()) {
        camera->SetProjectionHook({});
        camera->ResetProjectionMatrix();
    }
    hooked.Reset();
}

} // namespace Orvane::Cameras
