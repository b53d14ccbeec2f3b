// Camera maths without GL: projections, conversions and rays.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace Engine::Render;

namespace {

struct CameraCase {
    const char* Name;
    ProjectionType Type;
    PixelRect Rect;
    bool AspectScaled; // the screen-shape correction: projection scaled by (aspect / (9/16))
};

Camera Make(const CameraCase& c) {
    Camera cam;
    cam.Projection = c.Type;
    cam.Viewport = c.Rect;
    cam.FieldOfView = 55.0f;
    cam.OrthographicSize = 8.0f;
    cam.Position = {1.0f, 12.0f, -7.0f};
    cam.LookAt({0.0f, 0.0f, 6.0f});
    if (c.AspectScaled) {
        float k = cam.Aspect() / 0.5625f;
        cam.SetCustomProjection(glm::scale(glm::mat4(1.0f), glm::vec3(k, k, 1.0f)) *
                                cam.DefaultProjectionMatrix());
    }
    return cam;
}

const CameraCase Cases[] = {
    {"PerspectivePortrait", ProjectionType::Perspective, {0, 0, 540, 960}, false},
    {"PerspectiveOffsetRect", ProjectionType::Perspective, {40, 25, 300, 200}, false},
    {"PerspectiveAspectScaled", ProjectionType::Perspective, {0, 0, 768, 1024}, true},
    {"OrthographicPortrait", ProjectionType::Orthographic, {0, 0, 540, 960}, false},
    {"OrthographicAspectScaled", ProjectionType::Orthographic, {0, 0, 1080, 2340}, true},
};

const glm::vec3 Points[] = {{0, 0, 6}, {-3.5f, 0.45f, 12}, {4, 2, 1}, {0.3f, -1, 20}, {-4.4f, 0, 0.5f}};

void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << c.Name;
}

class CameraRoundTrip : public testing::TestWithParam<CameraCase> {};

TEST_P(CameraRoundTrip, ScreenPointsAndRaysLeadBackToTheWorldPoint) {
    Camera cam = Make(GetParam());
    for (const glm::vec3& p : Points) {
        glm::vec3 s = cam.WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f);
        glm::vec3 back = cam.ScreenToWorldPoint(s);
        EXPECT_LT(glm::distance(back, p), 1e-3f * (1.0f + s.z)) << p.x << " " << p.y << " " << p.z;

        // The ray through that pixel passes through the point, forwards.
        Ray ray = cam.ScreenPointToRay(s);
        EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
        glm::vec3 to = p - ray.Origin;
        float along = glm::dot(to, ray.Direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_LT(glm::length(to - ray.Direction * along), 2e-3f * (1.0f + along));

        // Viewport and screen points agree.
        glm::vec3 v = cam.WorldToViewportPoint(p);
        glm::vec3 sv = cam.ViewportToScreenPoint(v);
        EXPECT_NEAR(sv.x, s.x, 1e-3f);
        EXPECT_NEAR(sv.y, s.y, 1e-3f);
        glm::vec3 vs = cam.ScreenToViewportPoint(s);
        EXPECT_NEAR(vs.x, v.x, 1e-5f);
        EXPECT_NEAR(vs.y, v.y, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraRoundTrip, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Camera, AxesFollowTheGameConventions) {
    // Identity rotation looks along +z; +x is to the right of the picture, +y up; origin bottom left.
    Camera cam;
    cam.Viewport = {0, 0, 540, 960};
    glm::vec3 centre = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, 270.0f);
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 10}).y, 480.0f);
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0.0f);

    // A positive yaw turns the view to the right.
    cam.SetEulerDegrees({0, 90, 0});
    EXPECT_NEAR(cam.Forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(cam.Right().z, -1.0f, 1e-5f);

    // The viewport centre ray is the forward axis.
    cam.SetEulerDegrees({35, -20, 0});
    Ray r = cam.ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_GT(glm::dot(r.Direction, cam.Forward()), 0.99999f);
}

TEST(Camera, AspectFollowsTheViewportAndTheScaledProjectionWidensTheView) {
    Camera cam;
    cam.Viewport = {0, 0, 768, 1024};
    EXPECT_NEAR(cam.Aspect(), 0.75f, 1e-6f);
    cam.Viewport = {0, 0, 0, 0};
    EXPECT_EQ(cam.Aspect(), 1.0f);

    // On a 3:4 screen the field is magnified by 4/3 so its width matches the 9:16 reference.
    cam.Viewport = {0, 0, 768, 1024};
    glm::vec3 p(2, 1, 10);
    glm::vec3 plain = cam.WorldToViewportPoint(p);
    float k = cam.Aspect() / 0.5625f;
    cam.SetCustomProjection(glm::scale(glm::mat4(1.0f), glm::vec3(k, k, 1)) * cam.DefaultProjectionMatrix());
    glm::vec3 scaled = cam.WorldToViewportPoint(p);
    EXPECT_NEAR((scaled.x - 0.5f) / (plain.x - 0.5f), 4.0f / 3.0f, 1e-4f);
    EXPECT_NEAR((scaled.y - 0.5f) / (plain.y - 0.5f), 4.0f / 3.0f, 1e-4f);
    cam.ResetProjection();
    EXPECT_NEAR(cam.WorldToViewportPoint(p).x, plain.x, 1e-6f);
}

TEST(Camera, TopEdgeRayMeetsTheFieldPlaneOnlyInFront) {
    Camera cam;
    cam.Viewport = {0, 0, 540, 960};
    cam.Position = {0, 14, -6};
    cam.LookAt({0, 0, 7});
    Ray top = cam.ViewportPointToRay({0.5f, 1.0f, 0});
    float d = 0.0f;
    ASSERT_TRUE(IntersectPlane(top, {0, 1, 0}, {0, 0.5f, 0}, d));
    glm::vec3 hit = top.GetPoint(d);
    EXPECT_NEAR(hit.y, 0.5f, 1e-4f);
    EXPECT_GT(hit.z, 7.0f); // the top of the screen sees further than the look-at point

    // Parallel rays and planes behind the origin give no hit.
    Ray flat{{0, 1, 0}, {0, 0, 1}};
    EXPECT_FALSE(IntersectPlane(flat, {0, 1, 0}, {0, 0, 0}, d));
    Ray up{{0, 1, 0}, {0, 1, 0}};
    EXPECT_FALSE(IntersectPlane(up, {0, 1, 0}, {0, 0, 0}, d));
}

} // namespace
