#include "frontend/DriverQuirks.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <dlfcn.h>

#include <initializer_list>
#endif

namespace mr {

void keepGraphicsDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    for (const char* library : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1", "libGLX_mesa.so.0",
                                "libEGL_mesa.so.0"}) {
        // RTLD_NODELETE keeps it mapped after the driver's own dlclose; a library that is not
        // there is not used either.
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
#endif
}

}  // namespace mr

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// What the graphics stack leaves for the sanitizers to find is not ours: the driver is not built
// with them, so ThreadSanitizer cannot see how its rasteriser threads synchronise. Only reports
// with a frame inside the driver are left out. (Defined here because every program that draws
// links this file through RenderWindow.)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           // SDL's video start-up asks D-Bus for its screen-saver interface; libdbus keeps a buffer.
           "leak:libdbus-1.so\n";
}

extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n"
           "race:libLLVM\n"
           "deadlock:swrast_dri.so\n"
           "mutex:swrast_dri.so\n";
}
#endif
