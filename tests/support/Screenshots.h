#pragma once
// Checks shared by the screenshot tests: how much of a screen rectangle is near-white (letters and
// outlines), and keeping the GL driver mapped under the sanitizers so its own leaks stay nameable.
#include "engine/app/App.h"
#include "engine/render/Image.h"
#include "engine/ui/Rect.h"

#include <filesystem>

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

} // namespace Testing
