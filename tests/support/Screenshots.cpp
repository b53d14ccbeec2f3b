#include "support/Screenshots.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdlib>

namespace Testing {

Engine::AppOptions OffscreenOptions(const std::filesystem::path& screenshot,
                                    const std::filesystem::path& dataDir, int width, int height) {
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
    for (int y = 8; y < img->Height; y += 16)
        for (int x = 8; x < img->Width; x += 16) {
            const glm::vec4 p = img->AtFloat(x, y);
            const float v = std::max({p.r, p.g, p.b});
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    return hi - lo;
}

} // namespace Testing
