// Mesa's software driver (and the LLVM it compiles shaders with) keeps a few small allocations
// for the life of the process and is unloaded when the last window closes, before the leak check
// at exit. Keeping the driver loaded lets the leak report name it; the suppressions below then
// leave out what belongs to the graphics stack, so the window tests stay meaningful under
// AddressSanitizer and our own leaks are still reported. Likewise, ThreadSanitizer cannot see
// the driver's own synchronisation between its rasteriser threads (the driver is not built with
// it) and reports races inside it; only reports with a driver frame are left out.
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct KeepGraphicsDriversLoaded {
    KeepGraphicsDriversLoaded() {
        for (const char* library : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1", "libGLX_mesa.so.0",
                                    "libEGL_mesa.so.0"}) {
            // RTLD_NODELETE: the library stays mapped after the driver's own dlclose. A missing
            // library is fine: then nothing of it is loaded either.
            dlopen(library, RTLD_LAZY | RTLD_NODELETE);
        }
    }
};

const KeepGraphicsDriversLoaded keepLoaded;

}  // namespace

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n";
}

extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n"
           "race:libLLVM\n"
           "deadlock:swrast_dri.so\n"
           "mutex:swrast_dri.so\n";
}
