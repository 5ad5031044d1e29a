#pragma once
// Keeps sanitizer builds of everything that opens a window meaningful despite the graphics stack.
namespace mr {

// Under AddressSanitizer, keeps Mesa's driver (and the LLVM it compiles shaders with) loaded for
// the rest of the process. It holds a few allocations for its whole life and is unloaded when the
// last context closes, before the leak check at exit, which then reports them from unknown code;
// loaded, they stay reachable. Elsewhere it does nothing.
void keepGraphicsDriverLoaded();

}  // namespace mr
