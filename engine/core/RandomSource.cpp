/*
 * Each draw comes from one engine whose seed is kept, so a run begun from entropy can be repeated.
 */
#include "engine/core/RandomSource.h"

namespace mr {

namespace {
std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}
}  // namespace

RandomSource::RandomSource(std::optional<std::uint64_t> seed) { reseed(seed ? *seed : freshSeed()); }

void RandomSource::reseed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

int RandomSource::range(int from, int to) {
    // An empty range leaves the engine's sequence where it was.
    if (to <= from) return from;
    return std::uniform_int_distribution<int>(from, to - 1)(engine_);
}

}  // namespace mr
