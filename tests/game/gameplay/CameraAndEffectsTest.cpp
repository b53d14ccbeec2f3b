// The battle camera on every screen shape, the bloom's glow pulses, named effects and scrolling
// textures.
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/Global.h"
#include "game/gameplay/effects/CameraAspect.h"
#include "game/gameplay/effects/CameraController.h"
#include "game/gameplay/effects/MoveTexture.h"
#include "game/gameplay/effects/VFX.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>
#include <vector>

using namespace Orvane;

namespace {

// One screen shape with the factor its aspect should put on the camera's projection, measured
// against 9:16: the aspect divided by 0.5625.
struct Screen {
    const char* name;
    int width, height;
    float scale; // expected factor on the projection
};

// GoogleTest finds this by argument-dependent lookup and prints the shape's name for a failing
// parameter instead of its raw bytes.
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

class CameraOnScreens : public Testing::GameTest, public testing::WithParamInterface<Screen> {
protected:
    // The screen size is static state that outlives the fixture, so it goes back to 540 x 960
    // before later tests in the same process run.
    void TearDown() override {
        Engine::Input::SetScreenSize(540, 960);
        GameTest::TearDown();
    }
    // The battle camera as the shipped template sets it up.
    Engine::Camera* MakeCamera() {
        Engine::GameObject* root = Engine::Instantiate("Templates/Battle/MainCamera");
        return root ? root->GetComponent<Engine::Camera>() : nullptr;
    }
    // Viewport x of the field's two side edges near the cannon and at the far end.
    static std::array<float, 4> WallEdges(const Engine::Camera& camera) {
        // The order matters to the callers: 0 and 1 are the left and right edge at z = 0, 2 and 3
        // the same edges at z = 18.
        return {camera.WorldToViewportPoint({-4.5f, 0.0f, 0.0f}).x,
                camera.WorldToViewportPoint({4.5f, 0.0f, 0.0f}).x,
                camera.WorldToViewportPoint({-4.5f, 0.0f, 18.0f}).x,
                camera.WorldToViewportPoint({4.5f, 0.0f, 18.0f}).x};
    }
};

TEST_P(CameraOnScreens, TheFieldKeepsItsWidthOnEveryScreenShape) {
    const Screen s = GetParam();
    // 1080 x 1920 is the 9:16 shape with factor 1, so the edges taken here are the ones every
    // other shape must reproduce.
    Engine::Input::SetScreenSize(1080, 1920);
    Engine::Camera* camera = MakeCamera();
    ASSERT_NE(camera, nullptr);
    const std::array<float, 4> reference = WallEdges(*camera);
    EXPECT_GT(reference[2], 0.0f); // the far end fits the reference screen with a margin
    EXPECT_LT(reference[3], 1.0f);

    // The same camera is asked again with no frame run in between, so the projection must follow
    // the screen size at the moment it is read.
    Engine::Input::SetScreenSize(s.width, s.height);
    const std::array<float, 4> edges = WallEdges(*camera);
    for (size_t i = 0; i < edges.size(); ++i)
        EXPECT_NEAR(edges[i], reference[i], 1e-4f) << i;
    EXPECT_NEAR(Cameras::CameraAspect::ScaleFor(camera->Aspect()), s.scale, 1e-3f);
    // Scaling from the left acts on the projected x and y alone and by the same factor, so the
    // field keeps its proportions; depth is untouched.
    const glm::mat4 expected =
        glm::scale(glm::mat4(1.0f), glm::vec3(s.scale, s.scale, 1.0f)) * camera->DefaultProjectionMatrix();
    EXPECT_NEAR(camera->ProjectionMatrix()[0][0], expected[0][0], 1e-3f);
    EXPECT_NEAR(camera->ProjectionMatrix()[1][1], expected[1][1], 1e-3f);

    // Without the aspect keeper the field's width would change with the shape.
    camera->GetGameObject().GetComponent<Cameras::CameraAspect>()->SetEnabled(false);
    // Disabling the keeper must hand back the default matrix at once and unchanged, hence exact
    // equality and no step before it.
    EXPECT_EQ(camera->ProjectionMatrix(), camera->DefaultProjectionMatrix());
    // Cross-multiplied in integers to recognise an exact 9:16 without rounding: 1920 * 9 = 1080 *
    // 16. There the factor is 1 and the edges don't move, so only other shapes are checked for a
    // difference.
    if (s.height * 9 != s.width * 16) {
        EXPECT_GT(std::abs(WallEdges(*camera)[0] - reference[0]), 0.01f);
    }
}

// The factors are aspect / (9/16): 1080/2340 = 0.4615 gives 0.8205, and 1536/2048 = 0.75 gives
// 1.3333.
INSTANTIATE_TEST_SUITE_P(Shapes, CameraOnScreens,
                         testing::Values(Screen{"Portrait9x16", 1080, 1920, 1.0f},
                                         Screen{"Tall9x19_5", 1080, 2340, 0.8205f},
                                         Screen{"Tablet3x4", 1536, 2048, 1.3333f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the fit on plain projected points, without a camera. The result holds the scale in x and
// the vertical shift in y, so a point at height y lands at scale * y + shift. The scale is the
// smaller of what the width and the free band allow, and the shift then puts the far end on the
// band's upper edge.
TEST(FieldFit, TheFieldFillsTheFreeBandOrTheWidthWithItsFarEndUnderTheTopBar) {
    // A field whose projection spans x in [-0.5, 0.5], y in [-0.4, 0.6], and a cannon below it at -0.7.
    const std::vector<glm::vec2> box{{-0.5f, -0.4f}, {0.5f, -0.4f}, {-0.3f, 0.6f}, {0.3f, 0.6f}};
    const std::vector<glm::vec2> cannon{{0.0f, -0.7f}};
    struct Case {
        const char* name;
        float xLimit, yLow, yHigh;
        float scale, shift;
    };
    // From the cannon at -0.7 to the far end at 0.6 the content is 1.3 high. In the first case the
    // band is 1.6 high, so the scale is 1.2308 and the half width 0.615 stays within 1.0. In the
    // second the band would allow 1.7 / 1.3 = 1.3077, but the half width of 0.5 already reaches
    // its limit at scale 1.
    const Case cases[] = {
        // Wide: the height limits; the band from -0.9 to 0.7 is filled from the cannon to the far end.
        {"height limits", 1.0f, -0.9f, 0.7f, 1.6f / 1.3f, 0.7f - 1.6f / 1.3f * 0.6f},
        // Tall: the width limits; the far end still sits right under the top bar.
        {"width limits", 0.5f, -0.9f, 0.8f, 1.0f, 0.8f - 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 fit = Cameras::CameraAspect::FitScaleAndShift(box, cannon, c.xLimit, c.yLow, c.yHigh);
        EXPECT_NEAR(fit.x, c.scale, 1e-5f);
        EXPECT_NEAR(fit.y, c.shift, 1e-5f);
        EXPECT_LE(fit.x * 0.5f, c.xLimit + 1e-5f);
        EXPECT_GE(fit.x * -0.7f + fit.y, c.yLow - 1e-5f); // the cannon stays above the bottom band
        // An equality and not a bound: whichever side limits the scale, the far end touches the
        // upper edge, and spare height is left below the cannon.
        EXPECT_NEAR(fit.x * 0.6f + fit.y, c.yHigh, 1e-5f);
    }
}

class GlowPulse : public Testing::GameTest {
protected:
    // Builds a bloom and a controller by hand. The resting diffusion of 4 is set before the
    // controller exists, because the controller takes its rest value from the environment; the
    // step lets it start before a test pulses it.
    void SetUp() override {
        GameTest::SetUp();
        Engine::GameObject* look = Engine::GameObject::Create("Look");
        environment = look->AddComponent<Engine::RenderEnvironment>();
        environment->bloom.diffusion = 4.0f;
        Engine::GameObject* cameraObject = Engine::GameObject::Create("Camera");
        cameraObject->AddComponent<Engine::Camera>();
        controller = cameraObject->AddComponent<CameraController>(); // straight fade: no curve keys
        Step();
    }
    // Reads the environment itself and not the controller's own figure, so the tests see the value
    // that was really written to the bloom.
    float Diffusion() const { return environment->bloom.diffusion; }
    /// Frames of 1/60 s until the fade has ended.
    int FramesUntilRest(int limit = 200) {
        // The limit turns a fade that never ends into a wrong frame count instead of an endless
        // loop.
        int frames = 0;
        while (controller->IsPulsing() && frames < limit)
            Step(), ++frames;
        return frames;
    }

    Engine::RenderEnvironment* environment = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(GlowPulse, ALightPulseFadesBackToRestInHalfASecond) {
    EXPECT_EQ(Global::CameraController(), controller);
    EXPECT_EQ(Global::Camera(), controller->GetGameObject().GetComponent<Engine::Camera>());
    EXPECT_FLOAT_EQ(controller->InitialDiffusion(), 4.0f);
    controller->ShakeDiffusion(true);
    EXPECT_FLOAT_EQ(Diffusion(), CameraController::LightDiffusion);
    Step(15); // a quarter second: half way down a straight fade
    // A light pulse starts at 5 and rests at 4, so 15 of its 30 frames leave 4.5; one frame is
    // worth about 0.033, which the tolerance covers.
    EXPECT_NEAR(Diffusion(), 4.5f, 0.05f);
    const int frames = FramesUntilRest();
    EXPECT_NEAR(frames + 15, 30, 2);
    EXPECT_FLOAT_EQ(Diffusion(), 4.0f); // exactly at rest
}

TEST_F(GlowPulse, HitsDoNotWeakenAHeavyGlowButStartAgainOnceItIsLow) {
    controller->ShakeDiffusion(false);
    EXPECT_FLOAT_EQ(Diffusion(), 10.0f);
    Step(18); // 0.3 s of a 1 s fade: 10 -> 8.2
    const float before = Diffusion();
    EXPECT_GT(before, CameraController::LightDiffusion);
    controller->ShakeDiffusion(true);
    // The light pulse would start at 5, below the 8.2 still showing, so it is ignored and does not
    // pull the glow down.
    EXPECT_FLOAT_EQ(Diffusion(), before);
    // Also shows that the ignored pulse left the heavy fade's clock alone: restarted from 10, the
    // glow would still be at 6.4 after these 36 frames, and a half-second fade would already be
    // over.
    Step(36); // 0.9 s: 4.6, below a light pulse
    EXPECT_TRUE(controller->IsPulsing());
    EXPECT_LT(Diffusion(), CameraController::LightDiffusion);
    controller->ShakeDiffusion(true);
    EXPECT_FLOAT_EQ(Diffusion(), CameraController::LightDiffusion);
    EXPECT_NEAR(FramesUntilRest(), 30, 2); // a fresh half-second fade
    EXPECT_FLOAT_EQ(Diffusion(), 4.0f);
}

TEST_F(GlowPulse, APausedFadeHoldsAndADisabledControllerLeavesTheGlowAtRest) {
    controller->ShakeDiffusion(false);
    Step(10);
    const float held = Diffusion();
    // Frames go on with a time scale of 0 but game time does not, so the fade must run on scaled
    // time to hold its value here.
    Engine::Time::SetTimeScale(0.0f);
    Step(60);
    EXPECT_FLOAT_EQ(Diffusion(), held);
    Engine::Time::SetTimeScale(1.0f);
    // Switching the controller off in mid-fade must restore the rest value immediately; otherwise
    // the glow would stay stuck at a raised level with nothing left to lower it.
    controller->SetEnabled(false);
    EXPECT_FLOAT_EQ(Diffusion(), 4.0f);
    controller->ShakeDiffusion(false); // disabled: nothing
    EXPECT_FLOAT_EQ(Diffusion(), 4.0f);

    // Without a bloom there is nothing to pulse.
    Engine::GameObject* bare = Engine::GameObject::Create("Bare");
    // With the only environment disabled, the new controller finds no bloom when it starts in the
    // next step; a pulse is then a no-op and its diffusion reads 0.
    environment->SetEnabled(false);
    auto* other = bare->AddComponent<CameraController>();
    Step();
    other->ShakeDiffusion(false);
    EXPECT_FALSE(other->IsPulsing());
    EXPECT_FLOAT_EQ(other->Diffusion(), 0.0f);
}

class ShippedCamera : public Testing::GameTest {};

TEST_F(ShippedCamera, TheTemplateWiresCameraBloomAndCurve) {
    // Opened before the template is instantiated so that it also catches lines logged while
    // loading; any line at all fails the test.
    Engine::Log::Capture log;
    Engine::GameObject* root = Engine::Instantiate("Templates/Battle/MainCamera");
    ASSERT_NE(root, nullptr);
    Step();
    for (const std::string& line : log.Lines())
        ADD_FAILURE() << line;
    CameraController* controller = Global::CameraController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(Global::Camera(), root->GetComponent<Engine::Camera>());
    EXPECT_FLOAT_EQ(controller->InitialDiffusion(), 4.0f);
    controller->ShakeDiffusion(false);
    EXPECT_FLOAT_EQ(controller->Diffusion(), controller->HeavyDiffusion());
    float last = controller->Diffusion();
    int frames = 0;
    while (controller->IsPulsing() && frames < 200) {
        Step(), ++frames;
        // Checked after every frame, since a curve that rose in between could still end at rest on
        // time. The small allowance is for rounding where the curve is flat.
        EXPECT_LE(controller->Diffusion(), last + 1e-5f); // the designer curve only ever falls
        last = controller->Diffusion();
    }
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_FLOAT_EQ(controller->Diffusion(), 4.0f);

    // The controller belongs to its scene: gone with it, Global forgets it.
    Engine::DestroyImmediate(root);
    // No step is needed: the immediate destruction must clear both globals by itself, or they
    // would point at destroyed objects.
    EXPECT_EQ(Global::CameraController(), nullptr);
    EXPECT_EQ(Global::Camera(), nullptr);
}

class Effects : public Testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Effects are spawned through this manager, so it has to exist and have had its first step
        // before a test plays anything.
        manager = Engine::Instantiate("Templates/Battle/VFXManager")->GetComponent<VFXManager>();
        Step();
    }
    VFXManager* manager = nullptr;
};

TEST_F(Effects, AMissingEffectIsReportedByNameAndSpawnsNothing) {
    Engine::Log::Capture log;
    EXPECT_EQ(VFX{"NoSuchEffect"}.Play({0, 0, 0}), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "vfx NoSuchEffect not found");
    // Effect names are resolved inside the VFX folder, as "Hit" becomes "VFX/Hit" below. A name
    // that leads out of it is answered like an unknown effect, and the failed calls leave no empty
    // child under the manager.
    EXPECT_EQ(manager->CreateVFX("../Sounds/Shot"), nullptr);
    EXPECT_EQ(log.Lines().back(), "vfx ../Sounds/Shot not found");
    EXPECT_EQ(manager->GetTransform().ChildCount(), 0);

    // An empty or blank name is no effect at all, silently.
    log.Clear();
    for (const char* name : {"", "   "}) {
        const VFX none{name};
        EXPECT_FALSE(none.IsValid());
        EXPECT_EQ(none.Play({0, 0, 0}), nullptr);
        EXPECT_EQ(none.Create(manager->GetTransform()), nullptr);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Effects, APlayedEffectStandsWhereItWasPlayedAndGoesAfterTenSeconds) {
    // The Ref does not keep the object alive: it turns false once the object is destroyed, which
    // is how the end of the effect is observed.
    Engine::Ref<Engine::GameObject> hit = VFX{"Hit"}.Play({1.0f, 2.0f, 3.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    auto* effect = hit->GetComponent<Engine::ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->effect, "VFX/Hit");
    EXPECT_TRUE(effect->IsPlaying());
    // Brackets the ten-second life at 60 frames a second: 598 frames are 9.97 s, and four more
    // make 10.03 s.
    Step(598);
    EXPECT_TRUE(hit);
    Step(4);
    EXPECT_FALSE(hit);
}

TEST_F(Effects, AnAttachedEffectFollowsItsParentUntilEitherIsGone) {
    Engine::GameObject* ball = Engine::GameObject::Create("Ball");
    ball->GetTransform().SetPosition({2.0f, 0.5f, 4.0f});
    Engine::Ref<Engine::GameObject> trail = VFX{"Hit"}.Create(ball->GetTransform());
    ASSERT_TRUE(trail);
    EXPECT_EQ(trail->GetTransform().Position(), glm::vec3(2.0f, 0.5f, 4.0f));
    EXPECT_EQ(manager->FollowingCount(), 1u);
    ball->GetTransform().SetPosition({-1.0f, 0.5f, 6.0f});
    // The trail is moved by the manager during a frame and is not a child of the ball, so the new
    // position shows only after a step.
    Step();
    EXPECT_EQ(trail->GetTransform().Position(), glm::vec3(-1.0f, 0.5f, 6.0f));

    Engine::Destroy(ball);
    // Destroy is deferred, so the ball goes at the end of a frame and the manager may need the
    // next one to notice and drop its entry.
    Step(2);
    EXPECT_EQ(manager->FollowingCount(), 0u);
    EXPECT_TRUE(trail); // the effect's owner decides when it goes
    Engine::Destroy(trail.Get());
}

// A field may be read from a bare string or from a record with a vfxName, but it is written as a
// bare string in both cases, and an empty effect becomes "".
TEST(VFXField, ReadsANameOrARecordAndWritesTheName) {
    struct Holder {
        VFX hit, none;
        static void Describe(Engine::Fields<Holder>& f) {
            f.Field("hit", &Holder::hit).Field("none", &Holder::none);
        }
    };
    Holder holder;
    Engine::ReadContext ctx("holder");
    ASSERT_TRUE(Engine::FromJsonText(R"({"hit": "Hit", "none": {"vfxName": ""}})", holder, ctx));
    EXPECT_EQ(holder.hit.vfxName, "Hit");
    EXPECT_FALSE(holder.none.IsValid());
    EXPECT_EQ(Engine::ToJsonText(holder), R"({"hit":"Hit","none":""})");
    // A fresh context starts its error count at zero. The number is reported as one error, and the
    // field keeps the name it had before.
    Engine::ReadContext bad("holder");
    Engine::FromJsonText(R"({"hit": 3})", holder, bad);
    EXPECT_EQ(bad.ErrorCount(), 1);
    EXPECT_EQ(holder.hit.vfxName, "Hit");
}

TEST_F(Effects, WithoutAManagerNothingIsSpawned) {
    Engine::DestroyImmediate(&manager->GetGameObject());
    EXPECT_EQ(Global::VFXManager(), nullptr);
    EXPECT_EQ(VFX{"Hit"}.Play({0, 0, 0}), nullptr);
}

class ScrollingTexture : public Testing::GameTest {};

TEST_F(ScrollingTexture, TheOffsetIsTheFractionOfTimeTimesSpeedAndOnlyThisObjectScrolls) {
    struct Case {
        double seconds;
        glm::vec2 speed, offset;
    };
    for (const Case& c : {Case{1.25, {0.5f, 0.0f}, {0.625f, 0.0f}}, Case{3.0, {-0.25f, 2.0f}, {-0.75f, 0.0f}},
                          Case{0.4, {0.0f, -1.5f}, {0.0f, -0.6f}}}) {
        const glm::vec2 offset = MoveTexture::OffsetAt(c.seconds, c.speed);
        EXPECT_NEAR(offset.x, c.offset.x, 1e-5f) << c.seconds;
        EXPECT_NEAR(offset.y, c.offset.y, 1e-5f) << c.seconds;
    }

    Engine::GameObject* floor = Engine::GameObject::Create("Floor");
    auto* renderer = floor->AddComponent<Engine::MeshRenderer>();
    renderer->material = "Materials/Floor";
    auto* scroll = floor->AddComponent<MoveTexture>();
    scroll->speedUV = {0.0f, 0.3f};
    // Shares the floor's material, so an offset written to the material instead of to the floor's
    // own renderer would scroll this object too.
    auto* neighbour = Engine::GameObject::Create("Other")->AddComponent<Engine::MeshRenderer>();
    neighbour->material = "Materials/Floor";
    Step(40);
    // The expected value comes from the same clock as the component's offset, so the check does
    // not depend on how much time had passed before the test's 40 frames.
    const glm::vec2 expected = MoveTexture::OffsetAt(Engine::Time::TimeSinceStart(), scroll->speedUV);
    EXPECT_NEAR(renderer->GetTextureOffset("_MainTex").y, expected.y, 1e-4f);
    EXPECT_GT(renderer->GetTextureOffset("_MainTex").y, 0.0f);
    EXPECT_FALSE(neighbour->HasOverride("_MainTex"));

    // Paused: the texture stands still.
    Engine::Time::SetTimeScale(0.0f);
    const glm::vec2 held = renderer->GetTextureOffset("_MainTex");
    Step(10);
    // Exact equality holds because the offset is computed from the current time and not
    // accumulated: an unchanged clock gives the same value every frame.
    EXPECT_EQ(renderer->GetTextureOffset("_MainTex"), held);
}

} // namespace
