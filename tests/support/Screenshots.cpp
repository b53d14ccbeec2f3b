/*
 * Runs the app offscreen for screenshot tests and measures what it draws. A ShotRun sets LC_ALL,
 * starts the app, advances it only when the test asks for frames or taps, and writes pictures
 * through Take. Finish undoes both the app and the locale, and is called by the destructor and by
 * a failed Start as well. The free functions judge the results: pixel brightness in pictures, and
 * the layout of the labels in a live scene.
 */
#include "support/Screenshots.h"

#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace Testing {

Engine::AppOptions OffscreenOptions(const std::filesystem::path& screenshot,
                                    const std::filesystem::path& dataDir, int width, int height) {
    // The last argument 0 keeps a value that is already set, so the environment can choose another
    // driver or thread count.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "4", 0);
    Engine::AppOptions o;
    o.screenshot = screenshot;
    o.width = width;
    o.height = height;
    o.startScene = "";
    o.dataDir = dataDir;
    o.renderEveryFrame = false; // only the pictures written are looked at
    return o;
}

float BrightShare(const Engine::Render::Image& image, const Engine::UI::Rect& r) {
    int bright = 0, all = 0;
    for (int y = static_cast<int>(r.Y); y < static_cast<int>(r.YMax()); ++y)
        for (int x = static_cast<int>(r.X); x < static_cast<int>(r.XMax()); ++x) {
            // Pixels off the picture count neither as bright nor in the total, so the share refers
            // to the visible part of the rectangle. If none is visible the result is 0.
            if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) continue;
            const glm::vec4 c = image.AtFloat(x, y);
            ++all;
            if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++bright;
        }
    return all ? static_cast<float>(bright) / static_cast<float>(all) : 0.0f;
}

void PinLoadedLibraries() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and skipped. RTLD_NOLOAD loads nothing
            // new; it only adds a reference to a library already present, and as the handle is
            // never closed, that reference lasts until exit.
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
#endif
}

float Spread(const std::filesystem::path& file) {
    auto img = Engine::Render::Image::Load(file);
    if (!img) return 0.0f;
    float lo = 1.0f, hi = 0.0f;
    // One sample every 16 pixels, starting at 8: a 540x960 picture gives 34 x 60 = 2,040 samples.
    for (int y = 8; y < img->Height; y += 16)
        for (int x = 8; x < img->Width; x += 16) {
            const glm::vec4 p = img->AtFloat(x, y);
            // The strongest channel counts, so pure blue is as bright as white and a picture of
            // just those two has a spread of 0.
            const float v = std::max({p.r, p.g, p.b});
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    return hi - lo;
}

void ExpectTextsFit(Engine::GameObject& root, int width, int height) {
    std::vector<Engine::UI::Label*> labels;
    root.GetComponentsInChildren(labels);
    int checked = 0;
    for (Engine::UI::Label* l : labels) {
        // Labels faded below half by their canvas groups count as hidden.
        if (l->GetText().empty() || Engine::UI::CanvasGroup::EffectiveAlpha(l->GetGameObject()) < 0.5f)
            continue;
        const Engine::UI::Rect r = l->GetRectTransform().ScreenRect();
        // Entries scrolled out of the list are clipped, not shown.
        if (r.Y > static_cast<float>(height) || r.YMax() < 0.0f) continue;
        SCOPED_TRACE(Engine::UI::ObjectPath(l->GetGameObject()) + ": " + l->GetText());
        auto laid = l->Layout();
        EXPECT_TRUE(laid.layout->Fits);
        EXPECT_FALSE(laid.layout->Truncated);
        EXPECT_EQ(laid.layout->MissingGlyphs, 0);
        EXPECT_GE(laid.layout->UsedSize, 14.0f);
        EXPECT_GE(r.X, -0.5f);
        EXPECT_LE(r.XMax(), static_cast<float>(width) + 0.5f);
        ++checked;
    }
    // Without this, a wrong root or a screen with no visible text would pass unchecked.
    EXPECT_GT(checked, 0);
}

ShotRun::ShotRun(std::string_view folder, int width, int height, std::string language, bool languageInName)
    : dir(std::filesystem::current_path() / folder), width(width), height(height),
      language(std::move(language)), languageInName(languageInName) {
    std::filesystem::create_directories(dir);
}

ShotRun::~ShotRun() {
    Finish();
}

std::filesystem::path ShotRun::File(std::string_view name) const {
    std::string file = std::string(name) + "_" + std::to_string(width) + "x" + std::to_string(height);
    if (languageInName) file += "_" + language;
    return dir / (file + ".png");
}

bool ShotRun::Start(const std::filesystem::path& dataDir, std::string_view lastShot) {
    // The language of the device decides; the run names it.
    if (!languageSet) {
        // Saved only once until Finish, so a repeated Start can't mistake the run's own locale for
        // the one to restore.
        if (const char* before = std::getenv("LC_ALL")) savedLocale = before;
        languageSet = true;
    }
    setenv("LC_ALL", language == "Russian" ? "ru_RU.UTF-8" : "en_US.UTF-8", 1);
    Engine::AppOptions options = OffscreenOptions(File(lastShot), dataDir, width, height);
    options.startScene = "Scenes/Start";
    app = std::make_unique<Engine::App>(options);
    if (!app->Init() || !app->Device()) {
        Finish();
        return false;
    }
    // Done after Init, when the GL driver is among the loaded libraries.
    PinLoadedLibraries();
    return true;
}

void ShotRun::Frames(int n) {
    for (int i = 0; i < n; ++i)
        app->Frame();
}

bool ShotRun::FrameUntil(const std::function<bool()>& done, int limit) {
    // The condition is tested before each frame, so no frame runs if it already holds. It is
    // evaluated once more for the result and should have no side effects.
    for (int i = 0; i < limit && !done(); ++i)
        app->Frame();
    return done();
}

void ShotRun::TapAt(glm::vec2 at) {
    Engine::Input::InjectDown(at);
    // The frame in between lets the app see the press before the release arrives.
    app->Frame();
    Engine::Input::InjectUp(at);
    app->Frame();
}

void ShotRun::Tap(Engine::GameObject& o) {
    TapAt(Engine::UI::RectTransform::Of(o).ScreenRect().Center());
}

void ShotRun::Take(std::string_view name) {
    const std::filesystem::path file = File(name);
    ASSERT_TRUE(app->WriteScreenshot(file)) << name;
    EXPECT_GT(Spread(file), 0.2f) << name;
    std::cout << "[ screenshot ] " << file.string() << "\n";
}

// Can be called repeatedly: a second call finds no app and no changed locale, and does nothing.
void ShotRun::Finish() {
    if (app) {
        app->Shutdown();
        app.reset();
    }
    if (languageSet) {
        // An unset variable is restored as unset, which is not the same as an empty one.
        if (savedLocale)
            setenv("LC_ALL", savedLocale->c_str(), 1);
        else
            unsetenv("LC_ALL");
        languageSet = false;
        savedLocale.reset();
        Engine::Localization::Clear();
    }
}

} // namespace Testing
