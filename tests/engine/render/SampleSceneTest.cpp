// Renders a battle-like sample scene offscreen (field, walls, a block of coloured cubes with numbers,
// the cannon, balls, the aim line, the danger line, effects, bloom and outlines) to render_sample.png
// in the test's working directory, and checks that its parts landed where the camera says.
#include <gtest/gtest.h>

#include "engine/render/FallbackDigitFont.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <filesystem>

using namespace Engine::Render;

namespace {

// Translate is built first and scale multiplied on its right, so a vertex is scaled about the
// mesh's own origin and then moved; the position p is never scaled.
glm::mat4 At(const glm::vec3& p, const glm::vec3& scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}

glm::vec3 Mean(const Image& img, glm::vec3 screen, int radius) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = static_cast<int>(screen.y) - radius; y <= static_cast<int>(screen.y) + radius; ++y)
        for (int x = static_cast<int>(screen.x) - radius; x <= static_cast<int>(screen.x) + radius; ++x, ++n)
            sum += glm::vec3(img.AtFloat(x, y));
    // A negative radius visits no pixel; the max then divides by 1 and the result is black rather
    // than NaN.
    return sum / static_cast<float>(std::max(n, 1));
}

struct SampleScene {
    std::shared_ptr<Mesh> Cube, Tile, Floor, Wall, Ball, Base, Barrel;
    std::shared_ptr<Material> CubeMat, TileMat, FloorMat, WallMat, BallMat, BaseMat, BarrelMat;
    Shapes::CannonParts Cannon = Shapes::Cannon();
    // CubeBlocks, CubePositions, CubeHealth and Labels run in parallel: index i means the same
    // cube in all four, and Submit relies on it. A cube that is skipped must be skipped in every
    // list.
    std::vector<PropertyBlock> CubeBlocks;
    std::vector<glm::vec3> CubePositions;
    std::vector<int> CubeHealth;
    FallbackDigitFont Font;
    std::vector<std::vector<GlyphQuad>> Labels;
    // Effects must stay declared before Particles: members are built in declaration order and
    // Particles is given the address of Effects. Destruction runs in reverse, so the particles go
    // first.
    EffectLibrary Effects;
    ParticleWorld Particles;
    glm::vec3 CannonPosition{0.0f, 0.0f, 0.0f};
    float CannonYaw = 12.0f;
    std::vector<glm::vec3> AimPoints, DangerPoints, BallPositions;

    explicit SampleScene(const std::filesystem::path& assets) : Effects(assets), Particles(&Effects, 7) {
        MaterialLibrary lib(assets);
        CubeMat = lib.Load("Materials/Cube");
        TileMat = lib.Load("Materials/CubeBackground");
        FloorMat = lib.Load("Materials/Floor");
        WallMat = lib.Load("Materials/Wall");
        BallMat = lib.Load("Materials/Ball");
        BaseMat = lib.Load("Materials/CannonBase");
        BarrelMat = lib.Load("Materials/CannonBarrel");
        Cube = Mesh::Create(Shapes::BeveledBox(glm::vec3(0.9f), 0.09f), "cube");
        Tile = Mesh::Create(Shapes::BeveledBox(glm::vec3(0.9f, 0.08f, 0.9f), 0.03f), "tile");
        Floor = Mesh::Create(Shapes::Plane({9.0f, 26.0f}), "floor");
        Wall = Mesh::Create(Shapes::BeveledBox(glm::vec3(0.35f, 0.6f, 26.0f), 0.06f), "wall");
        Ball = Mesh::Create(Shapes::Sphere(0.22f, 32, 16), "ball");
        Base = Mesh::Create(Cannon.Base, "cannon base");
        Barrel = Mesh::Create(Cannon.Barrel, "cannon barrel");

        // A block of 7 x 6 cubes, coloured by row, with a few gaps already knocked out.
        const glm::vec4 palette[6] = {{1.0f, 0.30f, 0.43f, 1}, {1.0f, 0.58f, 0.18f, 1},
                                      {1.0f, 0.85f, 0.22f, 1}, {0.25f, 0.88f, 0.48f, 1},
                                      {0.22f, 0.78f, 1.0f, 1}, {0.62f, 0.42f, 1.0f, 1}};
        for (int row = 0; row < 6; ++row) {
            for (int col = 0; col < 7; ++col) {
                // Three of the 42 cells stay empty, which leaves 39 cubes: 5 in row 0, 6 in row 1
                // and 7 in each later row. Submit puts its background tiles at these same cells by
                // hand, so change both together.
                if ((row == 0 && (col == 1 || col == 4)) || (row == 1 && col == 4)) continue;
                // Columns 0 to 6 map to x from -3 to 3 and rows 0 to 5 to z from 7 to 12. The
                // height 0.45 is half the cube's 0.9, so each cube rests on y = 0.
                CubePositions.push_back({(col - 3) * 1.0f, 0.45f, 7.0f + row * 1.0f});
                PropertyBlock b;
                b.SetColor("_Color", palette[row]);
                CubeBlocks.push_back(b);
                // Gives scattered but repeatable numbers from 3 to 50. Row 0, column 2 has cell
                // index 2, so 74 % 48 = 26 and the cube shows 29. As 37 and 48 share no factor,
                // the 42 cell indices give different values.
                CubeHealth.push_back(3 + ((row * 7 + col) * 37) % 48);
            }
        }
        for (int hp : CubeHealth)
            Labels.push_back(Font.Layout(std::to_string(hp), 0.36f, glm::vec4(1.0f)));

        // Aim line from the muzzle along the cannon's yaw, and the danger line across the field.
        glm::quat yaw = glm::angleAxis(glm::radians(CannonYaw), glm::vec3(0, 1, 0));
        // Repeats by hand what the barrel matrix in Submit does: only the muzzle offset turns with
        // the yaw, the pivot stays put, and 1.35 scales both. If the scale or the order there
        // changes, the aim line and the first two balls come away from the barrel.
        glm::vec3 muzzle = CannonPosition + (Cannon.BarrelPivot + yaw * Cannon.Muzzle) * 1.35f;
        glm::vec3 dir = yaw * glm::vec3(0, 0, 1);
        // The four points lie on one straight line, 0.3, 2.2, 4.1 and 6.0 units beyond the muzzle.
        for (int i = 0; i < 4; ++i)
            AimPoints.push_back(muzzle + dir * (0.3f + i * 1.9f));
        DangerPoints = {{-4.2f, 0.02f, 2.4f}, {4.2f, 0.02f, 2.4f}};
        BallPositions = {muzzle + dir * 2.4f, muzzle + dir * 4.6f, {-2.6f, 0.3f, 5.2f}, {2.9f, 0.3f, 4.0f}};

        ParticleWorld::SpawnParams p;
        p.Position = {1.0f, 0.6f, 7.0f};
        p.Tint = glm::vec4(1.0f, 0.85f, 0.22f, 1.0f);
        Particles.Spawn("VFX/CubeDestroy", p);
        Particles.Spawn("VFX/Hit", glm::vec3(-2.0f, 0.5f, 6.6f));
        p.Position = {-1.0f, 0.8f, 10.0f};
        // The same parameters are reused, so the explosion keeps the yellow tint of the first
        // spawn. The scale is set only now and so leaves the cube effect at its default size.
        p.Scale = 0.6f;
        Particles.Spawn("VFX/Explosion", p);
        // Ages all three effects by 0.12 in one step, after the last spawn. Nothing else here
        // advances them, so the picture shows exactly this moment.
        Particles.Update(0.12f);
    }

    // Hands every part of the scene to the renderer; the caller must have called BeginFrame and
    // must call EndFrame afterwards. The camera is not needed, since all placement is in world
    // space.
    void Submit(Renderer& r, const Camera& cam) {
        r.Submit({Floor.get(), FloorMat.get(), At({0, 0, 8}), nullptr, {}, 0, false, false});
        for (float x : {-4.65f, 4.65f})
            r.Submit({Wall.get(), WallMat.get(), At({x, 0.3f, 8.0f})});
        // The backgrounds of the knocked-out cubes: flat tiles that light up with an outline.
        PropertyBlock lit;
        lit.SetFloat("_Metallic", 0.35f);
        // These are the cells left empty in the constructor: row 0 columns 1 and 4 give x = -2 and
        // 1 at z = 7, and row 1 column 4 gives x = 1 at z = 8. The height 0.04 is half the tile's
        // 0.08, so it lies on the floor.
        for (glm::vec3 p : {glm::vec3(-2, 0.04f, 7), glm::vec3(1, 0.04f, 7), glm::vec3(1, 0.04f, 8)}) {
            DrawItem tile{Tile.get(), TileMat.get(), At(p), &lit};
            tile.Outline = {true, glm::vec4(1.0f), 5.0f};
            tile.CastShadows = false;
            r.Submit(tile);
        }
        for (size_t i = 0; i < CubePositions.size(); ++i) {
            DrawItem item{Cube.get(), CubeMat.get(), At(CubePositions[i]), &CubeBlocks[i]};
            // Index 9 counts the cubes actually made, not the cells: row 0 gives 0 to 4 and row 1
            // starts at 5 and skips column 4, so 9 is row 1, column 5, at x = 2, z = 8. Moving a
            // gap moves the outline.
            if (i == 9) item.Outline = {true, glm::vec4(1.0f, 0.95f, 0.6f, 1.0f), 6.0f};
            r.Submit(item);
            // Numbers lie on the cube tops, reading upright from the camera.
            glm::mat4 label(1.0f);
            // The columns say where the text's axes go: x stays x and text up becomes +Z, away
            // from the camera. The third column is the cross product of the first two, so the
            // matrix only turns the text and does not mirror it.
            label[1] = glm::vec4(0, 0, 1, 0);
            label[2] = glm::vec4(0, -1, 0, 0);
            // The cube's top is 0.45 above its centre; the extra 0.001 lifts the digits off the
            // face so the two do not fight for the same depth.
            label[3] = glm::vec4(CubePositions[i] + glm::vec3(0, 0.451f, 0), 1);
            GlyphRun run;
            run.Quads = Labels[i];
            run.Atlas = &Font.Atlas();
            run.Model = label;
            r.SubmitGlyphs(run);
        }
        glm::mat4 cannon = glm::scale(glm::translate(glm::mat4(1.0f), CannonPosition), glm::vec3(1.35f));
        r.Submit({Base.get(), BaseMat.get(), cannon});
        // The pivot offset is applied inside the cannon's scale, and the yaw stands to its right,
        // so the barrel turns about its pivot and not about the cannon's origin.
        glm::mat4 barrel = glm::translate(cannon, Cannon.BarrelPivot) *
                           glm::mat4_cast(glm::angleAxis(glm::radians(CannonYaw), glm::vec3(0, 1, 0)));
        r.Submit({Barrel.get(), BarrelMat.get(), barrel});
        for (auto& b : BallPositions)
            r.Submit({Ball.get(), BallMat.get(), At(b)});

        LineItem aim;
        aim.Points = AimPoints;
        aim.Width = 0.09f;
        aim.EndWidth = 0.05f;
        aim.StartColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.95f);
        aim.EndColor = glm::vec4(0.6f, 0.9f, 1.0f, 0.0f);
        aim.Intensity = 1.6f;
        aim.DashLength = 0.28f;
        aim.GapLength = 0.16f;
        r.SubmitLine(aim);
        LineItem danger;
        danger.Points = DangerPoints;
        danger.Width = 0.12f;
        danger.Alignment = LineAlignment::Flat;
        danger.StartColor = danger.EndColor = glm::vec4(1.0f, 0.2f, 0.25f, 0.9f);
        danger.Intensity = 2.0f;
        r.SubmitLine(danger);
        r.SubmitParticles(Particles);
        (void)cam;
    }
};

Camera PortraitCamera(glm::ivec2 size) {
    Camera cam;
    cam.Viewport = {0, 0, size.x, size.y};
    cam.FieldOfView = 52.0f;
    cam.Position = {0.0f, 14.5f, -6.0f};
    cam.LookAt({0.0f, 0.0f, 7.2f});
    // Keep the field's width on any screen shape: the projection is scaled from the 9:16 reference.
    float k = cam.Aspect() / 0.5625f;
    cam.SetCustomProjection(glm::scale(glm::mat4(1.0f), glm::vec3(k, k, 1.0f)) *
                            cam.DefaultProjectionMatrix());
    return cam;
}

TEST(SampleScene, RendersTheBattleFieldOffscreen) {
    // The last argument 0 keeps a value already set in the environment, so a run can choose
    // another driver. Both variables have to be set before the device is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "4", 0); // keep the software rasteriser off the other cores
    glm::ivec2 size(540, 960);
    DeviceSettings ds;
    ds.Width = size.x;
    ds.Height = size.y;
    ds.Hidden = true;
    ds.VSync = false;
    auto device = GraphicsDevice::Create(ds);
    if (!device) GTEST_SKIP() << "no GL context here";
    std::filesystem::path assets = std::filesystem::path(ORVANE_SOURCE_DIR) / "assets";
    auto renderer = Renderer::Create(*device, {assets});
    ASSERT_TRUE(renderer);
    SampleScene scene(assets);
    ASSERT_TRUE(scene.CubeMat && scene.Cube && scene.Base);
    Camera cam = PortraitCamera(size);
    renderer->BeginFrame(cam, size);
    scene.Submit(*renderer, cam);
    renderer->EndFrame();
    Image img = renderer->CaptureFrame();
    ASSERT_EQ(img.Width, size.x);
    EXPECT_TRUE(img.SavePng(std::filesystem::current_path() / "render_sample.png"));

    // A red cube of the front row shows red; the yellow row shows yellow; the sky above is dark.
    glm::vec3 red =
        Mean(img, cam.WorldToScreenPoint(scene.CubePositions[0] + glm::vec3(0.25f, 0.45f, 0.25f)), 2);
    // The sample point is the first cube's top face, moved 0.25 towards a corner to miss the
    // number in the middle. Channels are compared with a margin instead of exact values, because
    // lighting and bloom shift the colour.
    EXPECT_GT(red.r, red.g + 0.25f);
    // Row 2 lies at z = 9 and column 0 at x = -3, so this is again a top face at y = 0.9, a
    // quarter unit off its centre.
    glm::vec3 yellow = Mean(img, cam.WorldToScreenPoint(glm::vec3(-3.25f, 0.9f, 9.25f)), 2);
    EXPECT_GT(yellow.r, 0.6f);
    EXPECT_GT(yellow.g, 0.45f);
    EXPECT_LT(yellow.b, yellow.g - 0.2f);
    // Screen y counts upwards, so 945 of 960 is near the top edge; radius 8 still ends at 953,
    // inside the image.
    glm::vec3 top = Mean(img, glm::vec3(270, 945, 0), 8);
    EXPECT_LT(top.r + top.g + top.b, 1.2f);
    // The danger line glows red across the field.
    glm::vec3 danger = Mean(img, cam.WorldToScreenPoint(glm::vec3(-3.0f, 0.0f, 2.4f)), 1);
    EXPECT_GT(danger.r, danger.g + 0.3f);
    // A handful of draw calls for everything.
    EXPECT_LE(renderer->Stats().DrawCalls, 40);
}

TEST(SampleScene, EveryEffectShowsAtItsMoment) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "4", 0);
    glm::ivec2 size(540, 960);
    DeviceSettings ds;
    ds.Width = size.x;
    ds.Height = size.y;
    ds.Hidden = true;
    ds.VSync = false;
    auto device = GraphicsDevice::Create(ds);
    if (!device) GTEST_SKIP() << "no GL context here";
    std::filesystem::path assets = std::filesystem::path(ORVANE_SOURCE_DIR) / "assets";
    auto renderer = Renderer::Create(*device, {assets});
    ASSERT_TRUE(renderer);
    EffectLibrary lib(assets);
    struct Shot {
        const char* Name;
        glm::vec3 Position;
        float Age;
        glm::vec4 Tint;
    };
    const Shot shots[] = {{"VFX/CubeDestroy", {-2.4f, 4.0f, 0}, 0.12f, {0.25f, 0.88f, 0.48f, 1}},
                          {"VFX/Explosion", {2.4f, 4.0f, 0}, 0.1f, {1, 1, 1, 1}},
                          {"VFX/Hit", {-2.4f, 0.5f, 0}, 0.06f, {1, 1, 1, 1}},
                          {"VFX/Merge", {2.4f, 0.5f, 0}, 0.22f, {1, 1, 1, 1}},
                          {"VFX/Confetti", {0.0f, -6.5f, 0}, 0.7f, {1, 1, 1, 1}}};
    // Each effect gets its own world because each is aged by a different time before the one
    // shared frame. The worlds hold a pointer to lib, which is declared earlier and so outlives
    // them.
    std::vector<std::unique_ptr<ParticleWorld>> worlds;
    for (const Shot& s : shots) {
        auto w = std::make_unique<ParticleWorld>(&lib, 11);
        ParticleWorld::SpawnParams p;
        p.Position = s.Position;
        p.Tint = s.Tint;
        ASSERT_TRUE(w->Spawn(s.Name, p).Valid()) << s.Name;
        // Advances in whole 1/60 steps until the age is reached, rounding up: an age of 0.06 takes
        // 4 steps, about 0.067 seconds.
        for (float t = 0; t < s.Age; t += 1.0f / 60.0f)
            w->Update(1.0f / 60.0f);
        worlds.push_back(std::move(w));
    }
    Camera cam;
    cam.Viewport = {0, 0, size.x, size.y};
    cam.Position = {0, 0, -14};
    renderer->BeginFrame(cam, size);
    for (auto& w : worlds)
        renderer->SubmitParticles(*w);
    renderer->EndFrame();
    // Every live particle of the five effects is drawn, all in one instanced draw.
    size_t live = 0;
    for (auto& w : worlds)
        live += w->LiveParticles();
    EXPECT_EQ(static_cast<size_t>(renderer->Stats().Particles), live);
    Image img = renderer->CaptureFrame();
    EXPECT_TRUE(img.SavePng(std::filesystem::current_path() / "render_vfx.png"));
    // Each effect lights up a good part of the square around it (sparse confetti included).
    glm::vec3 bg = Mean(img, glm::vec3(270, 700, 0), 4);
    float bgSum = bg.r + bg.g + bg.b;
    for (const Shot& shot : shots) {
        bool confetti = std::string_view(shot.Name) == "VFX/Confetti";
        // The confetti is sampled one unit above its spawn point; the other effects are sampled
        // right at theirs.
        glm::vec3 c = cam.WorldToScreenPoint(shot.Position + glm::vec3(0, confetti ? 1.0f : 0.0f, 0));
        int lit = 0, total = 0;
        for (int y = -40; y <= 40; ++y)
            for (int x = -40; x <= 40; ++x, ++total) {
                glm::vec4 p = img.AtFloat(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y);
                // The comparison adds 1 for each pixel whose channel sum is more than 0.4 above
                // the background's.
                lit += p.r + p.g + p.b > bgSum + 0.4f;
            }
        // The square has 81 x 81 = 6561 pixels, so more than 328 of them, about 5 percent, must be
        // lit.
        EXPECT_GT(lit, total / 20) << shot.Name;
    }
    // The green debris keeps the tint of the cube it came from.
    glm::vec3 debris = Mean(img, cam.WorldToScreenPoint(shots[0].Position), 40);
    // The tint has green 0.88 against blue 0.48, so green must still lead after averaging the
    // whole square, background included.
    EXPECT_GT(debris.g, debris.b);
}

} // namespace
