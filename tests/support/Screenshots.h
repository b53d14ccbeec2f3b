#pragma once
// Checks shared by the screenshot tests: how much of a screen rectangle is near-white (letters and
// outlines), and keeping the GL driver mapped under the sanitizers so its own leaks stay nameable; and
// ShotRun, an offscreen run of the start scene that a screenshot test drives frame by frame.
#include "engine/app/App.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Rect.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Testing {

/// Options of an app that renders offscreen (no display needed; llvmpipe on four threads unless the
/// environment says otherwise), starts no scene, keeps its progress in `dataDir` and writes `screenshot`
/// after its last frame. Init() fails, or leaves no device, where no GL context can be made.
Engine::AppOptions OffscreenOptions(const std::filesystem::path& screenshot,
                                    const std::filesystem::path& dataDir, int width = 540, int height = 960);

/// Share (0..1) of the pixels inside `r` (screen pixels, y from the bottom) that are close to white.
float BrightShare(const Engine::Render::Image& image, const Engine::UI::Rect& r);

/// The spread of brightness over a coarse grid of the PNG at `file` (0 for a flat or unreadable picture).
float Spread(const std::filesystem::path& file);

/// Sanitizer builds: keeps every library loaded now (the GL driver) mapped until exit, so the leak
/// checker can name the driver's own leaks (and suppress them) instead of an unloaded module.
/// Does nothing in other builds.
void PinLoadedLibraries();

/// Every shown text under `root` is laid out whole, readable and inside the screen's width; texts
/// scrolled above or below the screen are clipped, so not checked.
void ExpectTextsFit(Engine::GameObject& root, int width, int height);

/// An app rendering the start scene offscreen in the device language `language` ("Russian" or
/// "English", through LC_ALL, put back when the run ends), its pictures written to `folder` under the
/// working folder as "<name>_<width>x<height>_<language>.png" (without the language when
/// `languageInName` is false).
class ShotRun {
public:
    ShotRun(std::string_view folder, int width, int height, std::string language = "English",
            bool languageInName = true);
    ~ShotRun();
    ShotRun(const ShotRun&) = delete;
    ShotRun& operator=(const ShotRun&) = delete;

    /// The PNG of the picture `name`.
    std::filesystem::path File(std::string_view name) const;
    /// Sets the language and starts the app on "Scenes/Start" with its progress in `dataDir`, the
    /// picture `lastShot` written after its last frame; false (and nothing left running) without GL.
    bool Start(const std::filesystem::path& dataDir, std::string_view lastShot);
    /// The running app.
    Engine::App& App() { return *app; }
    /// Runs `n` frames.
    void Frames(int n);
    /// Runs frames until `done` holds, at most `limit` of them; whether it holds.
    bool FrameUntil(const std::function<bool()>& done, int limit);
    /// A press and a release at `at` (screen pixels), a frame after each.
    void TapAt(glm::vec2 at);
    /// A tap at the centre of the screen rectangle of `o`.
    void Tap(Engine::GameObject& o);
    /// Writes the picture `name`, expects it not flat and prints its path.
    void Take(std::string_view name);
    /// Shuts the app down and puts the language back (also done when the run goes out of scope).
    void Finish();

private:
    std::filesystem::path dir;
    int width, height;
    std::string language;
    bool languageInName;
    std::unique_ptr<Engine::App> app;
    bool languageSet = false;
    std::optional<std::string> savedLocale; // LC_ALL before the run, if it was set
};

} // namespace Testing
