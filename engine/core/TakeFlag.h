#pragma once
// Per-frame polls of flags that other threads raise: most frames find the flag down, and a plain
// load costs far less than the locked exchange that clears it.
#include <atomic>

namespace mr {

// True once for each raising of `flag`, which it lowers again. A raise that lands between the
// load and the exchange is taken on the next call, as it would be had it come a moment later.
inline bool takeFlag(std::atomic<bool>& flag) { return flag.load(std::memory_order_relaxed) && flag.exchange(false); }

}  // namespace mr
