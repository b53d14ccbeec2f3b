// Renders the sample panel offscreen at two phone shapes and checks the picture: drawn (not a flat
// colour), the card and its title visible, no label cut or overflowing, text big enough to read.
// The PNGs are kept in ui-screenshots/ under the test's working folder for a person to look at.
// Also builds and draws the shaders on an OpenGL ES 3.0 context. Skipped when no GL context can be made.
#include "support/EngineTest.h"
#include "support/Screenshots.h"

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/scene/Template.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/UI.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

using namespace Engine;
using namespace Engine::UI;

namespace {

void Shoot(const std::string& templatePath, int width, int height, SafeAreaInsets insets) {
    Testing::TempDir data;
    std::filesystem::path dir = std::filesystem::current_path() / "ui-screenshots";
    std::filesystem::create_directories(dir);
    std::string name = std::filesystem::path(templatePath).filename().string();
    std::filesystem::path file =
        dir / (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png");

    AppOptions o;
    o.headless = true;
    o.screenshot = file;
    o.width = width;
    o.height = height;
    o.startScene = "";
    o.openStore = false;
    o.dataDir = data.Path();
    o.renderEveryFrame = false; // only the picture written is looked at
    App app(o);
    if (!app.Init() || !app.HasGL()) {
        app.Shutdown();
        GTEST_SKIP() << "no GL context can be made here";
    }
    Testing::PinLoadedLibraries();
    Screen::SetSafeAreaInsets(insets);
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* screen = Instantiate(std::string_view(templatePath), &canvasObject->GetTransform());
    ASSERT_NE(screen, nullptr);
    auto* animator = screen->GetComponent<UIAnimator>();
    if (animator) {
        animator->Play("Show");
        animator->Update(0);
    }
    for (int i = 0; i < 45; ++i)
        app.Frame(); // the show animation has ended
    if (animator) {
        EXPECT_FALSE(animator->IsPlaying("Show"));
    }

    // Layout side: everything on screen, every label fits its box and is big enough to read.
    GameObject* card = screen->Find("Card");
    ASSERT_NE(card, nullptr);
    Rect cardRect = RectTransform::Of(*card).ScreenRect();
    EXPECT_GE(cardRect.X, 0);
    EXPECT_GE(cardRect.Y, 0);
    EXPECT_LE(cardRect.XMax(), static_cast<float>(width));
    EXPECT_LE(cardRect.YMax(), static_cast<float>(height));
    std::vector<Label*> labels;
    screen->GetComponentsInChildren(labels);
    ASSERT_FALSE(labels.empty());
    Rect titleRect;
    for (Label* l : labels) {
        if (l->Style() == "Title") titleRect = l->GetRectTransform().ScreenRect();
        if (l->GetText().empty()) continue;
        SCOPED_TRACE(ObjectPath(l->GetGameObject()) + ": " + l->GetText());
        auto laid = l->Layout();
        EXPECT_TRUE(laid.layout->Fits);
        EXPECT_FALSE(laid.layout->Truncated);
        EXPECT_GE(laid.layout->UsedSize, 13.0f); // px on screen
    }

    ASSERT_TRUE(app.WriteScreenshot(file));
    app.Shutdown();
    Screen::SetSafeAreaInsets({});

    auto loaded = Render::Image::Load(file);
    ASSERT_TRUE(loaded);
    const Render::Image& pic = *loaded;
    ASSERT_EQ(pic.Width, width);
    ASSERT_EQ(pic.Height, height);
    // Not a flat picture: the card differs from the backdrop, the title has bright letters.
    glm::vec4 backdrop = pic.AtFloat(6, height / 2);
    glm::vec4 cardPixel =
        pic.AtFloat(static_cast<int>(cardRect.Center().x), static_cast<int>(cardRect.Center().y));
    EXPECT_GT(glm::length(glm::vec3(backdrop - cardPixel)), 0.02f);
    ASSERT_GT(titleRect.Width, 0);
    EXPECT_GT(Testing::BrightShare(pic, titleRect), 0.05f);
    std::cout << "[ screenshot ] " << file.string() << "\n";
}

TEST(UIScreenshot, SamplePanelAt9x16) {
    Shoot("Screens/Samples/SamplePanel", 540, 960, {});
}

TEST(UIScreenshot, SamplePanelAt9x19_5WithANotch) {
    Shoot("Screens/Samples/SamplePanel", 540, 1170, {0, 17, 0, 44});
}

TEST(UIScreenshot, SampleFormAt9x16) {
    Shoot("Screens/Samples/SampleForm", 540, 960, {});
}

} // namespace

namespace {

// The renderer's shaders stay within GLSL ES 3.00 (phones and the web): compile, link and draw them on
// an OpenGL ES 3.0 context.
TEST(UIRenderer, ShadersBuildAndDrawOnOpenGLES3) {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no OpenGL ES 3.0 context here";
    }
    Testing::PinLoadedLibraries();
    {
        UIRenderer renderer;
        ASSERT_TRUE(renderer.Init(true));
        DrawList list;
        LocalQuad q = LocalQuad::FromRect(Rect(-10, -10, 20, 20), Color(1, 0.5f, 0, 1));
        q.SetShape(Rect(-10, -10, 20, 20));
        q.shape = {6, 2, 0, 0};
        q.color2 = Color::White();
        q.mode = QuadMode::Round;
        DrawState st;
        st.matrix = glm::mat4(1.0f);
        st.matrix[3] = glm::vec4(32, 32, 0, 1);
        list.Add(q, st);
        renderer.Draw(list, 64, 64);
        EXPECT_EQ(renderer.LastDrawCalls(), 1);
        uint8_t centre[4] = {0, 0, 0, 0};
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        EXPECT_GT(centre[0], 200);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        renderer.Shutdown();
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
