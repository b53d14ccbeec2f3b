// Offscreen GL tests: real shaders on the real driver (Mesa llvmpipe under SDL_VIDEODRIVER=offscreen).
// They skip when no GL context can be made. Checks are tolerances on regions of the picture, not pixels.
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/FallbackDigitFont.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <filesystem>

using namespace Engine::Render;

namespace Engine::Render {
// Found by the test framework's printer, so ctest lists the API by name.
static void PrintTo(GraphicsApi api, std::ostream* os) {
    *os << (api == GraphicsApi::OpenGL33 ? "GL33" : "GLES30");
}
} // namespace Engine::Render

namespace {

std::filesystem::path AssetsRoot() {
    return std::filesystem::path(ORVANE_SOURCE_DIR) / "assets";
}

struct GlContext {
    std::unique_ptr<GraphicsDevice> Device;
    std::unique_ptr<Renderer> Render;

    explicit GlContext(GraphicsApi api, glm::ivec2 size = {540, 960}) {
        // Tests run without a display: ask SDL for its EGL offscreen driver unless told otherwise.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "4", 0); // keep the software rasteriser off the other cores
        DeviceSettings ds;
        ds.Width = size.x;
        ds.Height = size.y;
        ds.Hidden = true;
        ds.VSync = false;
        ds.Api = api;
        Device = GraphicsDevice::Create(ds);
        if (!Device) return;
        // Under the sanitizers the driver stays mapped to the end, so the leak checker never walks
        // the thread data of a driver already unloaded.
        Testing::PinLoadedLibraries();
        RendererSettings rs;
        rs.AssetsRoot = AssetsRoot();
        Render = Renderer::Create(*Device, rs);
    }
    bool Ok() const { return Device && Render; }
};

// Mean colour (0..1) of a rectangle of the image.
glm::vec3 Mean(const Image& img, int x0, int y0, int x1, int y1) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, img.Height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, img.Width); ++x, ++n)
            sum += glm::vec3(img.AtFloat(x, y));
    return n ? sum / static_cast<float>(n) : sum;
}

glm::vec3 Around(const Image& img, glm::vec3 screen, int radius) {
    int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
    return Mean(img, x - radius, y - radius, x + radius + 1, y + radius + 1);
}

// A colour is "mostly red" etc. when that channel clearly leads.
bool Leads(const glm::vec3& c, int channel, float margin = 0.1f) {
    for (int i = 0; i < 3; ++i)
        if (i != channel && c[channel] < c[i] + margin) return false;
    return true;
}

std::filesystem::path OutputFile(const char* name) {
    return std::filesystem::current_path() / name;
}

glm::mat4 At(const glm::vec3& p, const glm::vec3& scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}

// ---------------------------------------------------------------------------------------------

class OffscreenRender : public testing::TestWithParam<GraphicsApi> {};

TEST_P(OffscreenRender, InstancedCubesWithBloomAndOutlineShowTheirColours) {
    GlContext gl(GetParam(), {400, 400});
    if (!gl.Ok()) GTEST_SKIP() << "no GL context here";
    Renderer& r = *gl.Render;
    auto cube = Mesh::Create(Shapes::BeveledBox(glm::vec3(1.0f), 0.08f), "cube");
    ASSERT_TRUE(cube);
    Material mat;
    mat.Properties.SetFloat("_Smoothness", 0.6f);

    Camera cam;
    cam.Viewport = {0, 0, 400, 400};
    cam.Position = {0, 4, -6};
    cam.LookAt({0, 0, 0});

    // Three colours, three cubes each: one batch, one instanced draw. The middle one glows and may be
    // outlined.
    const glm::vec4 colors[3] = {{1, 0.1f, 0.1f, 1}, {0.1f, 1, 0.1f, 1}, {0.15f, 0.3f, 1, 1}};
    std::vector<glm::vec3> centres;
    auto frame = [&](bool outline) {
        std::vector<PropertyBlock> blocks(9);
        centres.clear();
        r.BeginFrame(cam, {400, 400});
        for (int i = 0; i < 9; ++i) {
            glm::vec3 p((i % 3 - 1) * 1.6f, 0.0f, (i / 3 - 1) * 1.6f);
            blocks[i].SetColor("_Color", colors[i % 3]);
            DrawItem item;
            item.Mesh = cube.get();
            item.Material = &mat;
            item.Model = At(p);
            item.Overrides = &blocks[i];
            if (i == 4) {
                item.Outline = {outline, glm::vec4(1.0f), 48.0f}; // 10 px at this 400 px height
                blocks[i].SetColor("_EmissionColor", glm::vec4(2.0f, 2.0f, 2.0f, 1.0f));
            }
            r.Submit(item);
            centres.push_back(p);
        }
        r.EndFrame();
        return r.CaptureFrame();
    };
    Image plain = frame(false);
    Image img = frame(true);
    ASSERT_FALSE(img.Empty());
    std::string name =
        GetParam() == GraphicsApi::OpenGL33 ? "render_cubes_gl33.png" : "render_cubes_gles30.png";
    EXPECT_TRUE(img.SavePng(OutputFile(name.c_str())));

    // All nine cubes are one batch.
    EXPECT_EQ(r.Stats().Batches, 1);
    EXPECT_EQ(r.Stats().Instances, 9);

    for (int i = 0; i < 9; ++i) {
        if (i == 4) continue;
        glm::vec3 c = Around(img, cam.WorldToScreenPoint(centres[i] + glm::vec3(0, 0.5f, 0)), 3);
        EXPECT_TRUE(Leads(c, i % 3)) << "cube " << i << " colour " << c.r << " " << c.g << " " << c.b;
    }
    // The glowing cube is near white.
    glm::vec3 hot = Around(img, cam.WorldToScreenPoint(centres[4] + glm::vec3(0, 0.5f, 0)), 3);
    EXPECT_GT(std::min({hot.r, hot.g, hot.b}), 0.85f);
    // Just outside its silhouette, towards the camera, the outline turns the green behind it white.
    glm::vec3 edge = cam.WorldToScreenPoint(centres[4] + glm::vec3(0, -0.5f, -0.5f)) - glm::vec3(0, 5, 0);
    glm::vec3 with = Around(img, edge, 1), without = Around(plain, edge, 1);
    EXPECT_GT(std::min({with.r, with.g, with.b}), 0.6f) << with.r << " " << with.g << " " << with.b;
    EXPECT_GT(with.r, without.r + 0.15f) << without.r << " -> " << with.r;
    // Away from the outline the two frames agree.
    glm::vec3 far1 = Around(img, cam.WorldToScreenPoint(centres[0] + glm::vec3(0, 0.5f, 0)), 3);
    glm::vec3 far2 = Around(plain, cam.WorldToScreenPoint(centres[0] + glm::vec3(0, 0.5f, 0)), 3);
    EXPECT_NEAR(far1.r, far2.r, 0.03f);
    // The far background stays dark.
    glm::vec3 corner = Mean(img, 0, 0, 20, 20);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.6f);
}

TEST_P(OffscreenRender, BloomSpreadsFurtherWithMoreDiffusion) {
    GlContext gl(GetParam(), {320, 320});
    if (!gl.Ok()) GTEST_SKIP() << "no GL context here";
    Renderer& r = *gl.Render;
    auto ball = Mesh::Create(Shapes::Sphere(0.3f, 24, 12), "ball");
    Material glow;
    glow.Shader = ShaderKind::Unlit;
    glow.Properties.SetColor("_Color", glm::vec4(1.0f));
    glow.Properties.SetColor("_EmissionColor", glm::vec4(4.0f, 4.0f, 4.0f, 1.0f));
    Camera cam;
    cam.Viewport = {0, 0, 320, 320};
    cam.Position = {0, 0, -5};
    r.Env().Vignette = 0.0f;
    auto glowAt = [&](float diffusion) {
        r.Bloom().Diffusion = diffusion;
        r.BeginFrame(cam, {320, 320});
        r.Submit({ball.get(), &glow, glm::mat4(1.0f)});
        r.EndFrame();
        Image img = r.CaptureFrame();
        // Brightness 60 px right of the ball's centre, well outside the ball itself.
        return Mean(img, 215, 155, 225, 165);
    };
    glm::vec3 narrow = glowAt(2.0f), wide = glowAt(9.0f);
    EXPECT_GT(wide.r, narrow.r + 0.02f) << narrow.r << " vs " << wide.r;
}

TEST_P(OffscreenRender, BillboardLabelsShow) {
    GlContext gl(GetParam(), {256, 256});
    if (!gl.Ok()) GTEST_SKIP() << "no GL context here";
    Renderer& r = *gl.Render;
    FallbackDigitFont font;
    Camera cam;
    cam.Viewport = {0, 0, 256, 256};
    cam.Position = {0, 0, -4};
    auto quads = font.Layout("88", 1.2f, glm::vec4(1.0f, 0.9f, 0.2f, 1.0f));
    r.BeginFrame(cam, {256, 256});
    GlyphRun run;
    run.Quads = quads;
    run.Atlas = &font.Atlas();
    run.Facing = GlyphFacing::Billboard;
    r.SubmitGlyphs(run);
    r.EndFrame();
    Image img = r.CaptureFrame();
    img.SavePng(OutputFile(GetParam() == GraphicsApi::OpenGL33 ? "render_labels_gl33.png"
                                                               : "render_labels_gles30.png"));
    // The yellow digits in the middle of the picture.
    glm::vec3 centre = Mean(img, 100, 100, 156, 156);
    EXPECT_GT(centre.r, 0.2f);
    EXPECT_GT(centre.r, centre.b + 0.08f);
}

TEST_P(OffscreenRender, ARimQuadDrawsWhatEightOffsetCopiesOfItsGlyphDraw) {
    GlContext gl(GetParam(), {256, 256});
    if (!gl.Ok()) GTEST_SKIP() << "no GL context here";
    Renderer& r = *gl.Render;
    FallbackDigitFont font;
    Camera cam;
    cam.Viewport = {0, 0, 256, 256};
    cam.Position = {0, 0, -4};
    const std::vector<GlyphQuad> glyphs = font.Layout("48", 1.4f, glm::vec4(1.0f));
    const float rim = 0.07f;
    const glm::vec4 rimColor(1.0f, 0.1f, 0.1f, 0.8f);
    auto draw = [&](const std::vector<GlyphQuad>& quads) {
        r.BeginFrame(cam, {256, 256});
        GlyphRun run;
        run.Quads = quads;
        run.Atlas = &font.Atlas();
        r.SubmitGlyphs(run);
        r.EndFrame();
        return r.CaptureFrame();
    };
    // Rims first, then the glyphs: one rim quad per glyph, or the eight copies it stands for.
    std::vector<GlyphQuad> rimQuads, copies;
    const glm::vec2 compass[8] = {{1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
                                  {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
    for (const GlyphQuad& g : glyphs) {
        GlyphQuad q = g;
        q.Color = rimColor;
        q.Rim = rim;
        rimQuads.push_back(q);
        for (const glm::vec2& d : compass) {
            GlyphQuad c = g;
            c.Color = rimColor;
            c.Min += d * rim;
            c.Max += d * rim;
            copies.push_back(c);
        }
    }
    rimQuads.insert(rimQuads.end(), glyphs.begin(), glyphs.end());
    copies.insert(copies.end(), glyphs.begin(), glyphs.end());
    Image one = draw(rimQuads), eight = draw(copies);
    one.SavePng(
        OutputFile(GetParam() == GraphicsApi::OpenGL33 ? "render_rim_gl33.png" : "render_rim_gles30.png"));
    float worst = 0.0f, sum = 0.0f;
    int reddish = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            glm::vec4 a = one.AtFloat(x, y), b = eight.AtFloat(x, y);
            float d = glm::max(glm::max(std::abs(a.r - b.r), std::abs(a.g - b.g)), std::abs(a.b - b.b));
            worst = std::max(worst, d);
            sum += d;
            reddish += a.r > a.g + 0.3f;
        }
    EXPECT_GT(reddish, 200); // the rim is there
    EXPECT_LT(sum / (256.0f * 256.0f), 0.002f);
    EXPECT_LT(worst, 0.1f);
}

TEST_P(OffscreenRender, PictureCubesShowTheirCellOfTheTextureByOffset) {
    GlContext gl(GetParam(), {320, 320});
    if (!gl.Ok()) GTEST_SKIP() << "no GL context here";
    Renderer& r = *gl.Render;
    MaterialLibrary lib(AssetsRoot());
    auto mat = lib.Load("Materials/PictureCube");
    ASSERT_TRUE(mat);
    auto picture = Image::Load(AssetsRoot() / "Pictures" / "Sample.png");
    ASSERT_TRUE(picture);
    const int n = picture->Width;
    auto cube = Mesh::Create(Shapes::Box(glm::vec3(0.95f)), "cube");

    // Looking straight down with +z up the screen; each cube takes one cell of the picture.
    Camera cam;
    cam.Viewport = {0, 0, 320, 320};
    cam.Projection = ProjectionType::Orthographic;
    cam.OrthographicSize = n * 0.5f + 0.5f;
    cam.Position = {0, 20, 0};
    cam.LookAt({0, 0, 0}, {0, 0, 1});
    r.Env().Vignette = 0.0f;
    r.Bloom().Enabled = false;
    std::vector<PropertyBlock> blocks;
    std::vector<glm::ivec2> cells;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (picture->At(x, y).a > 128) cells.push_back({x, y});
    blocks.resize(cells.size());
    r.BeginFrame(cam, {320, 320});
    for (size_t i = 0; i < cells.size(); ++i) {
        blocks[i].SetTextureScale("_MainTex", glm::vec2(1.0f / n));
        blocks[i].SetTextureOffset("_MainTex", glm::vec2(cells[i]) / static_cast<float>(n));
        glm::vec3 p(cells[i].x - n * 0.5f + 0.5f, 0.0f, cells[i].y - n * 0.5f + 0.5f);
        r.Submit({cube.get(), mat.get(), At(p), &blocks[i]});
    }
    r.EndFrame();
    EXPECT_EQ(r.Stats().Batches, 1);
    Image img = r.CaptureFrame();
    img.SavePng(OutputFile(GetParam() == GraphicsApi::OpenGL33 ? "render_picture_gl33.png"
                                                               : "render_picture_gles30.png"));
    int checked = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        glm::vec3 p(cells[i].x - n * 0.5f + 0.5f, 0.475f, cells[i].y - n * 0.5f + 0.5f);
        glm::vec3 shown = Around(img, cam.WorldToScreenPoint(p), 1);
        glm::vec3 want = glm::vec3(picture->AtFloat(cells[i].x, cells[i].y));
        // Lighting changes brightness, not which channel leads.
        if (want.r > want.g + 0.3f) {
            EXPECT_GT(shown.r, shown.g + 0.2f) << cells[i].x << "," << cells[i].y;
            ++checked;
        } else if (want.g > 0.8f) {
            EXPECT_GT(shown.g, 0.6f) << cells[i].x << "," << cells[i].y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
    // A transparent cell of the picture has no cube: the background shows there.
    glm::vec3 empty = Around(img, cam.WorldToScreenPoint({-n * 0.5f + 0.5f, 0, n * 0.5f - 0.5f}), 1);
    EXPECT_LT(empty.r + empty.g + empty.b, 0.5f);
}

TEST_P(OffscreenRender, OutputFollowsTheRequestedShapeAndPresentsToTheWindow) {
    GlContext gl(GetParam(), {300, 200});
    if (!gl.Ok()) GTEST_SKIP() << "no GL context here";
    Renderer& r = *gl.Render;
    Camera cam;
    for (glm::ivec2 size : {glm::ivec2(300, 200), glm::ivec2(180, 320), glm::ivec2(1, 1)}) {
        cam.Viewport = {0, 0, size.x, size.y};
        r.BeginFrame(cam, size);
        r.EndFrame();
        Image img = r.CaptureFrame();
        EXPECT_EQ(img.Width, size.x);
        EXPECT_EQ(img.Height, size.y);
    }
    // The last frame, stretched to the window, is what the window shows.
    cam.Viewport = {0, 0, 300, 200};
    r.Env().BackgroundTop = r.Env().BackgroundBottom = glm::vec3(0.0f, 0.6f, 0.0f);
    r.Env().Vignette = 0.0f;
    r.BeginFrame(cam, {150, 100});
    r.EndFrame();
    r.Present();
    Image shown = gl.Device->ReadBackbuffer();
    ASSERT_EQ(shown.Width, gl.Device->DrawableSize().x);
    EXPECT_TRUE(Leads(Mean(shown, 100, 60, 200, 140), 1, 0.3f));
}

INSTANTIATE_TEST_SUITE_P(Apis, OffscreenRender,
                         testing::Values(GraphicsApi::OpenGL33, GraphicsApi::OpenGLES30),
                         [](const auto& info) {
                             return info.param == GraphicsApi::OpenGL33 ? "GL33" : "GLES30";
                         });

} // namespace

TEST(GraphicsDevice, WithoutGlThereIsNoDeviceAndNothingBreaks) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1); // SDL's dummy video has no GL
    Engine::Log::Capture log;
    auto device = GraphicsDevice::Create({});
    EXPECT_EQ(device, nullptr);
    EXPECT_TRUE(log.Contains("graphics:"));
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}
