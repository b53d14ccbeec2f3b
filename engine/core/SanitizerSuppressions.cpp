// LeakSanitizer suppressions for libraries that keep memory for the life of the
// process. Only compiled into sanitizer builds; a program may define this hook
// once, so every library goes here.
// - fontconfig (2.14) loses a few hundred bytes parsing its XML configuration in FcInit.
// - Mesa keeps small allocations and unloads its driver at exit, which leaves nameless
//   frames; keeping the driver loaded lets the suppressions name it. Leaks in our own
//   code are still reported.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <array>

namespace {

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
        constexpr std::array paths = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                      "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"};
        for (const char* p : paths)
            if (dlopen(p, RTLD_LAZY | RTLD_NODELETE)) break;
    }
};
const KeepGlDriverLoaded keep;

} // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:swrast_dri.so\nleak:libLLVM\nleak:libEGL_mesa\nleak:libgallium\nleak:libglapi\n";
}
#endif
