// Transform maths, the main-thread queue and the log capture.
#include "tests/support/Spy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace mr::test {
namespace {

// The expected vectors are written with three or four decimals, such as 0.866 for cos 30°, so the
// tolerance has to cover that rounding as well as float error.
void expectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// `in` is the angles set, `out` the angles expected back, which may be another spelling of the
// same turn, and `forward` the world direction that turn must give.
struct EulerCase {
    glm::vec3 in;
    glm::vec3 out;
    glm::vec3 forward;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, DegreesInAndOut) {
    Engine e(EngineOptions{false});
    Transform& t = e.createObject("O").transform();
    t.setEulerAngles(GetParam().in);
    expectVec(t.eulerAngles(), GetParam().out);
    expectVec(t.forward(), GetParam().forward);
}

// Angles come back in the range from 0 up to 360: -90 reads as 270, and 540 as 540 - 360 = 180. A
// positive x angle tips forward downwards, so 30° gives y = -sin 30° = -0.5. For {10, 20, 30}
// forward is (cos 10° · sin 20°, -sin 10°, cos 10° · cos 20°); the 30° about z leaves it alone.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
                                           EulerCase{{0, 90, 0}, {0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{0, -90, 0}, {0, 270, 0}, {-1, 0, 0}},
                                           EulerCase{{30, 0, 0}, {30, 0, 0}, {0, -0.5f, 0.866f}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}, {0.3368f, -0.1736f, 0.9254f}},
                                           EulerCase{{0, 540, 0}, {0, 180, 0}, {0, 0, -1}}));

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    Engine e(EngineOptions{false});
    GameObject& parent = e.createObject("P");
    GameObject& child = e.createObject("C", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // The parent's scale, turn and position apply in that order: (0,0,1) doubles to (0,0,2), turns
    // 90° about y to (2,0,0), then moves by (10,0,0) to (12,0,0).
    expectVec(child.transform().position(), {12, 0, 0});
    expectVec(child.transform().forward(), {1, 0, 0});

    // A world position set on a child has to be turned back into a local one through the parent:
    // (0,5,0) less (10,0,0) is (-10,5,0), unturned (0,5,-10), halved (0,2.5,-5).
    child.transform().setPosition({0, 5, 0});
    expectVec(child.transform().position(), {0, 5, 0});

    // Without a second argument `setParent` keeps the world pose, so the 90° the child had only
    // through its parent must become its own rotation.
    child.setParent(nullptr);
    expectVec(child.transform().position(), {0, 5, 0});
    expectVec(child.transform().eulerAngles(), {0, 90, 0});
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_TRUE(parent.children().empty());
}

// World views are kept between reads: every change above an object must reach what it reports,
// however the reads and the changes interleave, and its change count must grow with it.
TEST(TransformTest, KeptWorldViewsFollowEveryChangeAboveThem) {
    Engine e(EngineOptions{false});
    GameObject& root = e.createObject("R");
    GameObject& mid = e.createObject("M", &root);
    GameObject& leaf = e.createObject("L", &mid);
    GameObject& other = e.createObject("O");
    mid.transform().setLocalPosition({0, 0, 1});
    leaf.transform().setLocalPosition({1, 0, 0});
    expectVec(leaf.transform().position(), {1, 0, 1});

    // The leaf is fresh; its parent is read, then the root changes.
    std::uint64_t seen = leaf.transform().changeCount();
    expectVec(mid.transform().position(), {0, 0, 1});
    root.transform().setLocalPosition({0, 3, 0});
    // The count is asked before the position is read again, so it has to notice the root's change
    // by itself, even though only the middle object was read in between.
    EXPECT_NE(leaf.transform().changeCount(), seen);
    expectVec(leaf.transform().position(), {1, 3, 1});

    // Two changes without a read in between, from two levels.
    seen = leaf.transform().changeCount();
    root.transform().setLocalScale({2, 2, 2});
    mid.transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_NE(leaf.transform().changeCount(), seen);
    expectVec(leaf.transform().position(), {0, 3, 0});  // (1,0,0) turned to (0,0,-1), scaled, + (0,3,2)
    expectVec(leaf.transform().lossyScale(), {2, 2, 2});
    // Forward is a direction: the middle's 90° turn swings it from z to x, and the root's scale of
    // 2 must not lengthen it.
    expectVec(leaf.transform().forward(), {1, 0, 0});

    // Nothing changed: the count stands still, however often it is read.
    seen = leaf.transform().changeCount();
    const std::uint64_t lineage = leaf.transform().lineageCount();
    // The results are dropped on purpose; these reads are here only to show that reading doesn't
    // raise the count.
    leaf.transform().position();
    root.transform().rotation();
    EXPECT_EQ(leaf.transform().changeCount(), seen);

    // A new parent above: the world pose moves with it unless it is kept.
    other.transform().setLocalPosition({100, 0, 0});
    // `false` keeps the local pose, so the middle carries its (0,0,1) and its 90° turn over to the
    // new parent, while the old root's offset and scale of 2 stop applying to the leaf.
    mid.setParent(&other, false);
    EXPECT_NE(leaf.transform().lineageCount(), lineage);
    expectVec(leaf.transform().position(), {100, 0, 0});  // (1,0,0) turned by the middle: (0,0,-1), + (0,0,1)
    expectVec(leaf.transform().lossyScale(), {1, 1, 1});
}

TEST(TransformTest, ReparentingRefusesCycles) {
    Engine e(EngineOptions{false});
    GameObject& a = e.createObject("A");
    GameObject& b = e.createObject("B", &a);
    // B already hangs under A, so this would close a loop. The call changes nothing on either
    // side: A stays a root and B keeps its parent.
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST(MainThreadQueue, WorkFromOtherThreadsRunsAtTheStartOfTheNextFrame) {
    auto e = makeQuietEngine();
    std::atomic<int> posted{0};
    int ran = 0;  // only touched on this thread, by the drained work
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                e->mainThread().post([&ran] { ++ran; });
                posted.fetch_add(1);
            }
        });
    }
    // All 1000 posts are complete after the joins, which makes `posted` final and lets one frame
    // account for every job.
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran, 0);
    e->frame(0.01);
    EXPECT_EQ(ran, posted.load());
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    auto e = makeQuietEngine();
    std::vector<int> order;
    e->mainThread().post([&] {
        order.push_back(1);
        e->mainThread().post([&] { order.push_back(2); });
    });
    // The drain runs only what was queued when it began. A job that posts another therefore can't
    // keep a single frame busy without end.
    e->frame(0.01);
    EXPECT_EQ(order, (std::vector<int>{1}));
    e->frame(0.01);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(LogCapture, LinesAreNumberedAndReadFromAnyPoint) {
    Log log(false);
    log.info("first");
    log.warning("second");
    // `next()` is the number the coming line will get. Lines count from 0, so after two lines the
    // mark is 2, and `since(mark)` starts with the third.
    const std::size_t mark = log.next();
    log.error("third: 1...1");
    auto lines = log.since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].n, 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "third: 1...1");
    EXPECT_TRUE(log.contains("1...1", mark));
    EXPECT_FALSE(log.contains("first", mark));
    EXPECT_EQ(log.since(0).size(), 3u);
}

TEST(LogCapture, FileSinkWritesTheExactText) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("mr-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The log lives in its own block so that it is destroyed before the file is read back.
        Log log(false);
        ASSERT_TRUE(log.attachFile(dir / "game.log"));
        log.info("Vorn: hello \"quoted\"");
        log.error("bad thing");
    }
    std::ifstream in(dir / "game.log");
    // `{}` stands for the end-of-stream iterator, so this takes the whole file character by
    // character, white space and line ends included.
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // The inner quotes must arrive as they were given, without added backslashes.
    EXPECT_NE(all.find("[info] Vorn: hello \"quoted\""), std::string::npos);
    EXPECT_NE(all.find("[error] bad thing"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mr::test
