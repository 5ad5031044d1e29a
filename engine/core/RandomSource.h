#pragma once
// The engine's one source of random draws. A run started with a seed repeats exactly (the
// automation driver and the screenshot command start with a fixed one); without a seed it starts
// from the system's entropy.
#include <cstdint>
#include <optional>
#include <random>

namespace mr {

class RandomSource {
public:
    // `seed` empty: a fresh seed from std::random_device.
    explicit RandomSource(std::optional<std::uint64_t> seed = std::nullopt);

    // The seed the draws started from.
    std::uint64_t seed() const { return seed_; }
    // Starts the draws again from `seed`.
    void reseed(std::uint64_t seed);

    // A uniform whole number in [from, to); `from` when the range is empty.
    int range(int from, int to);

private:
    std::uint64_t seed_ = 0;
    std::mt19937_64 engine_;
};

}  // namespace mr
