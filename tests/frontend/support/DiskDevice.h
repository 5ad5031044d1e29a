#pragma once
// SDL's "disk" audio driver as a test's sound card: what the device plays goes to a file, at the
// pace of a real card, and the test reads it back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace mr::test {

class DiskDevice {
public:
    DiskDevice() : file_(std::filesystem::temp_directory_path() / ("morphrace-sound-" + std::to_string(getpid()) + ".raw")) {
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    }
    ~DiskDevice() {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
    DiskDevice(const DiskDevice&) = delete;
    DiskDevice& operator=(const DiskDevice&) = delete;

    // The loudest sample the device was given.
    float peak() const {
        std::ifstream in(file_, std::ios::binary);
        float s = 0;
        float loudest = 0;
        std::size_t count = 0;
        while (in.read(reinterpret_cast<char*>(&s), sizeof s)) {
            loudest = std::max(loudest, std::fabs(s));
            ++count;
        }
        EXPECT_GT(count, 0u) << "the device was given no samples";
        return loudest;
    }

private:
    std::filesystem::path file_;
};

inline void letTheDevicePlay() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

}  // namespace mr::test
