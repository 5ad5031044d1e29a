// A software rasteriser's threads, one to a CPU when it has no spare CPU: which threads count,
// which CPU each gets, and what a play window does to the threads of its process.
#include "tests/frontend/support/RenderFixture.h"
#include "tests/frontend/support/VirtualDisplay.h"

#include "frontend/RasterThreads.h"
#include "frontend/WindowPlay.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdlib>
#include <set>

namespace mr {
namespace {

TEST(RasterThreads, OnlyNumberedRasterThreadsCountInTheirOrder) {
    const std::vector<std::pair<long, std::string>> threads = {
        {101, "llvmpipe-1"}, {102, "render_bench"}, {103, "llvmpipe-10"}, {104, "llvmpipe-0"}, {105, "llvmpipe-"},
        {106, "llvmpipe-x"}, {107, "llvmpipex"},    {108, "llvmpipe-2 "}, {109, "gallium-1"},
    };
    const std::vector<RasterThread> found = rasterThreadsAmong(threads);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].id, 104);
    EXPECT_EQ(found[1].id, 101);
    EXPECT_EQ(found[2].id, 103);
    EXPECT_EQ(found[2].index, 10);
}

TEST(RasterThreads, EachCpuGetsAThreadOnlyWhenNoCpuIsSpare) {
    struct Case {
        std::size_t threads;
        std::vector<int> allowed;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {2, {0, 1}, {0, 1}},    {2, {3, 7}, {3, 7}}, {4, {0, 1}, {0, 1, 0, 1}},
        {3, {4, 5}, {4, 5, 4}}, {2, {0, 1, 2}, {}},  // a spare CPU: the scheduler copes
        {0, {0}, {}},           {3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads on " << c.allowed.size() << " CPUs");
        EXPECT_EQ(rasterThreadCpus(c.threads, c.allowed), c.expected);
    }
}

// A play window opened on two CPUs with two raster threads, as the frame bench measures it.
class RasterThreadsOfAWindow : public ::testing::Test {
protected:
    void SetUp() override {
        MR_REQUIRE_DISPLAY();
        const std::vector<int> allowed = allowedCpus();
        if (allowed.size() < 2) GTEST_SKIP() << "needs two CPUs";
        CPU_ZERO(&before_);
        ASSERT_EQ(sched_getaffinity(0, sizeof(before_), &before_), 0);
        cpus_ = {allowed[0], allowed[1]};
        cpu_set_t two;
        CPU_ZERO(&two);
        for (const int cpu : cpus_) CPU_SET(cpu, &two);
        // Raster threads start with the affinity and the count of the thread that opens the
        // driver, and the count is read then.
        ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
        restore_ = true;
        setenv("LP_NUM_THREADS", "2", 1);
        engine_ = test::makeQuietEngine();
    }
    void TearDown() override {
        frontend_.reset();
        if (restore_) sched_setaffinity(0, sizeof(before_), &before_);
    }

    // The raster threads of the opened window; skips when the driver does not draw in software
    // on two raster threads (a hardware driver, or a driver opened before this test).
    std::vector<RasterThread> open(bool spread) {
        FrontendOptions options = defaultPlayFrontend();
        options.window = hiddenWindow("morphrace", {360, 640});
        options.spreadRasterThreads = spread;
        frontend_ = Frontend::open(*engine_, options);
        if (!frontend_) {
            ADD_FAILURE() << "the front end did not open";
            return {};
        }
        std::vector<RasterThread> threads = rasterThreadsAmong(processThreads());
        if (threads.size() != 2) {
            frontend_.reset();
            return {};
        }
        return threads;
    }

    cpu_set_t before_{};
    bool restore_ = false;
    std::vector<int> cpus_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Frontend> frontend_;
};

TEST_F(RasterThreadsOfAWindow, APlayWindowGivesEachRasterThreadACpuOfItsOwn) {
    const std::size_t from = engine_->log().next();
    const std::vector<RasterThread> threads = open(true);
    if (threads.empty()) GTEST_SKIP() << "no software renderer on two raster threads";
    std::set<int> used;
    for (const RasterThread& t : threads) {
        const std::vector<int> cpus = allowedCpusOf(t.id);
        ASSERT_EQ(cpus.size(), 1u) << "llvmpipe-" << t.index;
        used.insert(cpus.front());
    }
    EXPECT_EQ(used, std::set<int>(cpus_.begin(), cpus_.end()));
    EXPECT_TRUE(engine_->log().contains("render: 2 raster threads pinned one to a CPU", from));
    // The thread that drives the game is left to move.
    EXPECT_EQ(allowedCpus(), cpus_);
}

TEST_F(RasterThreadsOfAWindow, WithoutTheOptionTheThreadsMoveAsTheSystemDecides) {
    const std::size_t from = engine_->log().next();
    const std::vector<RasterThread> threads = open(false);
    if (threads.empty()) GTEST_SKIP() << "no software renderer on two raster threads";
    for (const RasterThread& t : threads) EXPECT_EQ(allowedCpusOf(t.id), cpus_) << "llvmpipe-" << t.index;
    EXPECT_FALSE(engine_->log().contains("raster threads pinned", from));
}

}  // namespace
}  // namespace mr
