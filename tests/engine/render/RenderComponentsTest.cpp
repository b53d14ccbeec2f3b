// Rendering components without GL (headless app): material overrides, camera maths on real screen
// shapes, the main camera, label layout, line items, effects and their ids.
#include "support/EngineTest.h"

#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace Engine;

namespace {

class RenderComponents : public Testing::EngineTest {};

GameObject* FromTemplate(const std::string& json) {
    auto t = Template::FromJson(Json::parse(json), "test template");
    return Instantiate(Asset<Template>(t));
}

TEST_F(RenderComponents, OverridesFallBackToTheMaterialAndNeverChangeIt) {
    // The shipped cube material: "_Color" #ff4d6d, "_Metallic" 0.15.
    GameObject* a = FromTemplate(R"({"name": "A", "components": [
        {"type": "MeshRenderer", "mesh": "BeveledBox", "material": "Materials/Cube",
         "colors": {"_EmissionColor": "#102030"}, "floats": {"_Smoothness": 0.25}}]})");
    GameObject* b = FromTemplate(R"({"name": "B", "components": [
        {"type": "MeshRenderer", "material": "Materials/Cube"}]})");
    ASSERT_TRUE(a && b);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    const glm::vec4 cubeColor = Color::FromHex("#ff4d6d")->ToVec4();

    // Nothing set: the material's values, and a property the material lacks gives its default.
    EXPECT_EQ(ra->GetColor("_Color"), cubeColor);
    EXPECT_FLOAT_EQ(ra->GetFloat("_Metallic"), 0.15f);
    EXPECT_EQ(ra->GetTextureOffset("_MainTex"), glm::vec2(0.0f));
    // Designer overrides from the template.
    EXPECT_EQ(ra->GetColor("_EmissionColor"), Color::FromHex("#102030")->ToVec4());
    EXPECT_FLOAT_EQ(ra->GetFloat("_Smoothness"), 0.25f);

    // Code overrides one object; the other one and the shared material keep theirs.
    ra->SetColor("_Color", glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
    ra->SetFloat("_Metallic", 0.35f);
    ra->SetTextureOffset("_MainTex", {0.25f, 0.5f});
    EXPECT_EQ(ra->GetColor("_Color"), glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_FLOAT_EQ(ra->GetFloat("_Metallic"), 0.35f);
    EXPECT_EQ(ra->GetTextureOffset("_MainTex"), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(rb->GetColor("_Color"), cubeColor);
    EXPECT_EQ(rb->GetMaterial().GetColor("_Color"), cubeColor);
    EXPECT_EQ(&ra->GetMaterial(), &rb->GetMaterial());

    // Read-modify-write of the block keeps the material's rgb when the block lacks "_Color".
    Render::PropertyBlock block = rb->GetPropertyBlock();
    glm::vec4 c = block.GetColor("_Color").value_or(rb->GetMaterial().GetColor("_Color"));
    c.a = 0.25f;
    block.SetColor("_Color", c);
    rb->SetPropertyBlock(block);
    EXPECT_EQ(rb->GetColor("_Color"), glm::vec4(glm::vec3(cubeColor), 0.25f));

    // Clearing one override goes back to the material for that name only.
    ra->ClearOverride("_Color");
    EXPECT_EQ(ra->GetColor("_Color"), cubeColor);
    EXPECT_FLOAT_EQ(ra->GetFloat("_Metallic"), 0.35f);

    // A private copy of the material changes this renderer alone.
    ra->InstanceMaterial().Properties.SetColor("_Color", glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(ra->GetColor("_Color"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(rb->GetMaterial().GetColor("_Color"), cubeColor);
}

TEST_F(RenderComponents, BadMaterialAndMeshNamesAreLoggedOnceAndStillDraw) {
    Log::Capture log;
    GameObject* o = FromTemplate(R"({"name": "Odd", "components": [
        {"type": "MeshRenderer", "mesh": "Teapot", "material": "Materials/NoSuchMaterial"}]})");
    GameObject* p = FromTemplate(R"({"name": "Odd2", "components": [
        {"type": "MeshRenderer", "mesh": "Teapot", "material": "Materials/NoSuchMaterial"}]})");
    ASSERT_TRUE(o && p);
    auto* r = o->GetComponent<MeshRenderer>();
    // The default material answers (white), and the bounds are a box's.
    EXPECT_EQ(r->GetColor("_Color"), glm::vec4(1.0f));
    EXPECT_EQ(p->GetComponent<MeshRenderer>()->GetColor("_Color"), glm::vec4(1.0f));
    glm::vec3 lo, hi;
    r->LocalBounds(lo, hi);
    EXPECT_EQ(hi - lo, glm::vec3(1.0f));
    EXPECT_EQ(log.Count("Materials/NoSuchMaterial"), 1);
    EXPECT_EQ(log.Count("unknown mesh \"Teapot\""), 1);
    EXPECT_TRUE(log.Contains("'Odd'"));
}

struct Screen {
    const char* Name;
    int Width, Height;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.Name << ' ' << s.Width << 'x' << s.Height;
}

class CameraOnScreens : public Testing::EngineTest, public testing::WithParamInterface<Screen> {};

TEST_P(CameraOnScreens, ScreenPointsAndRaysRoundTripInInputPixels) {
    const Screen s = GetParam();
    Input::SetScreenSize(s.Width, s.Height);
    GameObject* o = FromTemplate(R"({"name": "Cam", "position": [0, 14.5, -6], "rotation": [47.68, 0, 0],
        "components": [{"type": "Camera", "fieldOfView": 52}]})");
    ASSERT_NE(o, nullptr);
    Camera* cam = Camera::Main();
    ASSERT_EQ(cam, o->GetComponent<Camera>());
    EXPECT_EQ(Camera::ScreenSize(), glm::ivec2(s.Width, s.Height));
    EXPECT_FLOAT_EQ(cam->Aspect(), float(s.Width) / float(s.Height));

    // The middle of the screen looks along the object's forward axis.
    Render::Ray centre = cam->ScreenPointToRay({s.Width * 0.5f, s.Height * 0.5f, 0});
    EXPECT_LT(glm::distance(centre.Direction, o->GetTransform().Forward()), 1e-4f);
    Render::Ray vcentre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_LT(glm::distance(vcentre.Direction, centre.Direction), 1e-5f);

    const glm::vec3 points[] = {{0, 0, 7}, {-3.5f, 0.45f, 12}, {3.0f, 0, 4.0f}, {0, 0.9f, 0}};
    for (const glm::vec3& p : points) {
        glm::vec3 sp = cam->WorldToScreenPoint(p);
        EXPECT_GT(sp.z, 0.0f);
        // Points of the field are on screen, in pixels from the bottom left.
        EXPECT_GE(sp.x, 0.0f);
        EXPECT_LE(sp.x, float(s.Width));
        EXPECT_GE(sp.y, 0.0f);
        EXPECT_LE(sp.y, float(s.Height));
        EXPECT_LT(glm::distance(cam->ScreenToWorldPoint(sp), p), 1e-3f * (1.0f + sp.z));
        glm::vec3 vp = cam->WorldToViewportPoint(p);
        EXPECT_NEAR(vp.x * s.Width, sp.x, 1e-2f);
        EXPECT_NEAR(vp.y * s.Height, sp.y, 1e-2f);
        EXPECT_LT(glm::distance(cam->ViewportToWorldPoint(vp), p), 1e-3f * (1.0f + vp.z));
        // The rays through that pixel and that viewport point pass through the point, forwards.
        for (Render::Ray ray : {cam->ScreenPointToRay(sp), cam->ViewportPointToRay(vp)}) {
            glm::vec3 to = p - ray.Origin;
            float along = glm::dot(to, ray.Direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_LT(glm::length(to - ray.Direction * along), 2e-3f * (1.0f + along));
        }
    }
    // Higher on the screen is further up the field.
    EXPECT_GT(cam->WorldToScreenPoint({0, 0, 12}).y, cam->WorldToScreenPoint({0, 0, 2}).y);
    EXPECT_GT(cam->WorldToScreenPoint({3, 0, 6}).x, cam->WorldToScreenPoint({-3, 0, 6}).x);
}

TEST_P(CameraOnScreens, ProjectionHookKeepsTheFieldWidthOnEveryShape) {
    const Screen s = GetParam();
    Input::SetScreenSize(s.Width, s.Height);
    GameObject* o = FromTemplate(R"({"name": "Cam", "position": [0, 14.5, -6], "rotation": [47.68, 0, 0],
        "components": [{"type": "Camera", "fieldOfView": 52}]})");
    Camera* cam = o->GetComponent<Camera>();
    cam->SetProjectionHook([](const Camera& c, const glm::mat4& projection) {
        const float k = c.Aspect() / 0.5625f;
        return glm::scale(glm::mat4(1.0f), glm::vec3(k, k, 1.0f)) * projection;
    });
    // Where the side wall is, as a share of the screen's width, is what it is on a 9:16 screen.
    Input::SetScreenSize(540, 960);
    const float reference = cam->WorldToViewportPoint({4.65f, 0.3f, 8.0f}).x;
    Input::SetScreenSize(s.Width, s.Height);
    EXPECT_NEAR(cam->WorldToViewportPoint({4.65f, 0.3f, 8.0f}).x, reference, 1e-4f);
    // Round trips still hold through the hooked projection.
    glm::vec3 sp = cam->WorldToScreenPoint({-2, 0.45f, 9});
    EXPECT_LT(glm::distance(cam->ScreenToWorldPoint(sp), glm::vec3(-2, 0.45f, 9)), 2e-2f);
    // A matrix set by code is used only without a hook; resetting it does not remove the hook.
    cam->SetProjectionMatrix(glm::mat4(1.0f));
    EXPECT_NE(cam->ProjectionMatrix(), glm::mat4(1.0f));
    cam->SetProjectionHook({});
    EXPECT_EQ(cam->ProjectionMatrix(), glm::mat4(1.0f));
    cam->ResetProjectionMatrix();
    EXPECT_EQ(cam->ProjectionMatrix(), cam->DefaultProjectionMatrix());
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraOnScreens,
                         testing::Values(Screen{"Reference", 540, 960}, Screen{"Tall", 1080, 2340}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RenderComponents, MainCameraIsTheHighestPriorityThenTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* a = GameObject::Create("A");
    Camera* ca = a->AddComponent<Camera>();
    GameObject* b = GameObject::Create("B");
    Camera* cb = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), ca);
    cb->priority = 1;
    EXPECT_EQ(Camera::Main(), cb);
    b->SetActive(false);
    EXPECT_EQ(Camera::Main(), ca);
    b->SetActive(true);
    cb->priority = 0;
    EXPECT_EQ(Camera::Main(), ca); // equal priority: the one enabled first
    DestroyImmediate(a);
    EXPECT_EQ(Camera::Main(), cb);
}

TEST_F(RenderComponents, LabelsLayOutCentredAndFollowTheirText) {
    GameObject* o = FromTemplate(R"({"name": "Cube", "children": [{"name": "Label",
        "position": [0, 0.452, 0], "rotation": [90, 0, 0],
        "components": [{"type": "TextLabel3D", "text": "12", "size": 0.5, "outlineWidth": 0.05}]}]})");
    auto* label = o->GetComponentInChildren<TextLabel3D>();
    ASSERT_NE(label, nullptr);
    glm::vec2 extent = label->Extent();
    if (extent.x == 0.0f) GTEST_SKIP() << "no font here";
    EXPECT_GT(extent.x, 0.3f); // two digits of half a unit
    EXPECT_LT(extent.x, 0.8f);

    // The ink of the number is centred on the label's origin; rims come first, one per glyph.
    auto bounds = [&](const TextLabel3D::PageQuads& p, size_t from) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (size_t i = from; i < p.Quads.size(); ++i) {
            lo = glm::min(lo, p.Quads[i].Min);
            hi = glm::max(hi, p.Quads[i].Max);
        }
        return std::pair(lo, hi);
    };
    const auto& pages = label->Quads();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].Quads.size(), 2u * 2u);
    auto [lo, hi] = bounds(pages[0], 2);
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 0.06f);
    EXPECT_NEAR(lo.y + hi.y, 0.0f, 0.02f);
    EXPECT_EQ(pages[0].Quads[0].Color, glm::vec4(0, 0, 0, 0.55f));
    EXPECT_FLOAT_EQ(pages[0].Quads[0].Rim, 0.05f * 0.5f); // the rim width, a fraction of the size
    EXPECT_EQ(pages[0].Quads[2].Rim, 0.0f);
    EXPECT_EQ(pages[0].Quads[0].Min, pages[0].Quads[2].Min); // a rim sits on its glyph's box

    // Plane labels use the object's world matrix: lying on the cube top, text up along +z.
    glm::mat4 m = label->PlacementMatrix();
    EXPECT_LT(glm::distance(glm::vec3(m[1]), glm::vec3(0, 0, 1)), 1e-5f);
    EXPECT_NEAR(m[3].y, 0.452f, 1e-5f);

    // New text, new quads; a left-aligned label starts at its origin.
    label->SetText("1234");
    EXPECT_GT(label->Extent().x, extent.x * 1.6f);
    EXPECT_EQ(label->Quads()[0].Quads.size(), 4u * 2u);
    label->alignment = LabelAlignment::Left;
    label->outlineWidth = 0.0f;
    auto [lo2, hi2] = bounds(label->Quads()[0], 0);
    EXPECT_EQ(label->Quads()[0].Quads.size(), 4u);
    EXPECT_NEAR(lo2.x, 0.0f, 0.06f);
    EXPECT_GT(hi2.x, 0.8f);
    label->SetText("");
    EXPECT_TRUE(label->Quads().empty());
}

TEST_F(RenderComponents, LineItemsAreInWorldSpaceTintedAndCrawl) {
    GameObject* o = FromTemplate(R"({"name": "Aim", "position": [1, 0, 2], "rotation": [0, 90, 0],
        "components": [{"type": "LineRenderer", "points": [[0, 0, 0], [0, 0, 3]], "startWidth": 0.2,
         "startColor": "#ffffff", "endColor": "#ffffff00", "dashLength": 0.3, "gapLength": 0.2,
         "dashSpeed": 1.0, "colors": {"_Color": "#ff0000"}}]})");
    auto* line = o->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    std::vector<glm::vec3> scratch;
    Render::LineItem item = line->BuildItem(scratch);
    ASSERT_EQ(item.Points.size(), 2u);
    // Yawed right by 90 degrees, local +z runs along world +x.
    EXPECT_LT(glm::distance(item.Points[1], glm::vec3(4, 0, 2)), 1e-4f);
    EXPECT_EQ(item.StartColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(item.EndColor, glm::vec4(1, 0, 0, 0));
    EXPECT_LT(glm::distance(line->WorldPosition(1), glm::vec3(4, 0, 2)), 1e-4f);
    // Dashes move outwards over time, and the offset stays within one period.
    float before = item.DashOffset;
    Step(6);
    float after = line->BuildItem(scratch).DashOffset;
    EXPECT_NE(before, after);
    EXPECT_GE(after, -0.5f);
    EXPECT_LE(after, 0.0f);
    // Point editing as the aim-line perk does it.
    line->SetPositionCount(4);
    EXPECT_EQ(line->GetPosition(3), glm::vec3(0, 0, 3));
    line->SetPosition(3, line->GetPosition(3) + glm::vec3(0, 0, 2));
    EXPECT_EQ(line->GetPosition(3).z, 5.0f);
    line->SetPosition(9, glm::vec3(1)); // out of range: nothing
    EXPECT_EQ(line->PositionCount(), 4);
}

TEST_F(RenderComponents, EffectsRunHeadlessWithGenerationCheckedIds) {
    Render::EffectId id = RenderSystem::SpawnEffect("VFX/Hit", {0, 1, 0});
    ASSERT_TRUE(id.Valid());
    EXPECT_TRUE(RenderSystem::IsEffectAlive(id));
    Step(120); // the hit effect lasts well under two seconds
    EXPECT_FALSE(RenderSystem::IsEffectAlive(id));
    RenderSystem::StopEffect(id); // harmless on a finished effect
    RenderSystem::KillEffect(id);

    // A new effect may reuse the slot; the old id does not reach it.
    Render::EffectId next = RenderSystem::SpawnEffect("VFX/Hit", {0, 1, 0});
    EXPECT_TRUE(RenderSystem::IsEffectAlive(next));
    EXPECT_FALSE(RenderSystem::IsEffectAlive(id));
    RenderSystem::KillEffect(next);
    EXPECT_FALSE(RenderSystem::IsEffectAlive(next));

    Log::Capture log;
    EXPECT_FALSE(RenderSystem::SpawnEffect("VFX/NoSuchEffect", {0, 0, 0}).Valid());
    EXPECT_FALSE(RenderSystem::SpawnEffect("VFX/NoSuchEffect", {0, 0, 0}).Valid());
    EXPECT_EQ(log.Count("VFX/NoSuchEffect"), 1);

    // Paused time holds the particles where they are.
    Render::EffectId held = RenderSystem::SpawnEffect("VFX/Hit", {0, 1, 0});
    Time::SetTimeScale(0.0f);
    Step(240);
    EXPECT_TRUE(RenderSystem::IsEffectAlive(held));
    Time::SetTimeScale(1.0f);
}

TEST_F(RenderComponents, ParticleEffectComponentPlaysFollowsAndStops) {
    GameObject* o = FromTemplate(R"({"name": "Sparks", "components": [
        {"type": "ParticleEffect", "effect": "VFX/Merge"}]})");
    auto* fx = o->GetComponent<ParticleEffect>();
    ASSERT_TRUE(fx->IsPlaying());
    Render::EffectId first = fx->Id();
    fx->Play(); // a second play replaces the first, which finishes on its own
    EXPECT_NE(fx->Id(), first);
    EXPECT_TRUE(fx->IsPlaying());
    o->SetActive(false);
    Step(240);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_FALSE(RenderSystem::IsEffectAlive(first));

    // Not playing on enable; killed at once on disable when asked.
    GameObject* p = FromTemplate(R"({"name": "Quiet", "components": [
        {"type": "ParticleEffect", "effect": "VFX/Merge", "playOnEnable": false, "finishOnDisable": false}]})");
    auto* quiet = p->GetComponent<ParticleEffect>();
    EXPECT_FALSE(quiet->IsPlaying());
    quiet->Play();
    EXPECT_TRUE(quiet->IsPlaying());
    const Render::EffectId quietId = quiet->Id();
    Destroy(p);
    Step(1);
    EXPECT_FALSE(RenderSystem::IsEffectAlive(quietId));
}

TEST_F(RenderComponents, EnvironmentAndLightAreTheLastEnabled) {
    EXPECT_EQ(RenderEnvironment::Current(), nullptr);
    GameObject* a = FromTemplate(R"({"name": "A", "components": [{"type": "RenderEnvironment",
        "bloom": {"diffusion": 3}}, {"type": "Light"}], "rotation": [90, 0, 0]})");
    GameObject* b = FromTemplate(R"({"name": "B", "components": [{"type": "RenderEnvironment",
        "exposure": 1.3}]})");
    EXPECT_EQ(RenderEnvironment::Current(), b->GetComponent<RenderEnvironment>());
    b->SetActive(false);
    RenderEnvironment* env = RenderEnvironment::Current();
    ASSERT_EQ(env, a->GetComponent<RenderEnvironment>());
    // Game code animates the glow through the component.
    env->bloom.diffusion = 6.0f;
    Render::Environment e;
    Render::BloomSettings bloom;
    env->ApplyTo(e, bloom);
    EXPECT_FLOAT_EQ(bloom.Diffusion, 6.0f);
    // The light shines along its object's forward axis: pitched down 90 degrees, straight down.
    EXPECT_LT(glm::distance(Light::Current()->Direction(), glm::vec3(0, -1, 0)), 1e-5f);
}

} // namespace
