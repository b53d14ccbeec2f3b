// Mesa keeps a few small allocations for the life of the process and unloads its driver at exit, which
// leaves the leak checker with nameless frames it cannot suppress. Keeping the driver loaded lets the
// suppressions below name it; leaks in our own code are still reported.
#include <dlfcn.h>

#include <array>

namespace {

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
        constexpr std::array paths = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                      "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                                      "/usr/lib/dri/swrast_dri.so"};
        for (const char* p : paths)
            if (dlopen(p, RTLD_LAZY | RTLD_NODELETE)) break;
    }
};
const KeepGlDriverLoaded keep;

} // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libEGL_mesa\nleak:libgallium\nleak:libglapi\n";
}
