#pragma once
// Heap allocations made by the whole process so far. The bench executable replaces the global
// operator new with one that counts and then allocates as the default one does.
#include <cstddef>

namespace mr::bench {

std::size_t allocationCount() noexcept;

}  // namespace mr::bench
