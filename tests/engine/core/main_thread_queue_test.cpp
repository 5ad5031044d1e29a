// The main-thread queue: work posted from any thread runs on the frame loop's thread at the start
// of the next frame, each job exactly once, whatever another job does.
#include "tests/support/Spy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace mr::test {
namespace {

// Four threads post 250 jobs each, and `ran` can be a plain int because the jobs that touch it run
// inside `frame()` on this thread, not on the threads that posted them.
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
    // Joining first means every post has finished before the frame starts, so a single drain has
    // to run all 4 × 250 = 1000 jobs. `ran` still being 0 here shows that `post` only stores a
    // job.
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
        // The inner job runs a frame after the outer one has ended. It refers to the test's own
        // `order`, which outlives both frames.
        e->mainThread().post([&] { order.push_back(2); });
    });
    e->frame(0.01);
    EXPECT_EQ(order, (std::vector<int>{1}));
    e->frame(0.01);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(MainThreadQueue, AJobThatThrowsIsLoggedAndDroppedAndEveryOtherJobRunsOnce) {
    auto e = makeQuietEngine();
    std::vector<std::string> ran;
    e->mainThread().post([&] { ran.push_back("before"); }, "before");
    e->mainThread().post([&] {
        ran.push_back("thrower");
        throw std::runtime_error("no fill arrived");
    }, "rewarded ad loaded");
    // An int with no job name takes both fallbacks in the log at once: no `what()` text to quote
    // and no name to print.
    e->mainThread().post([] { throw 42; });
    e->mainThread().post([&] { ran.push_back("after"); }, "after");
    EXPECT_NO_THROW(e->frame(0.01));
    // Two more frames give a job that was wrongly kept the chance to run again, which would show
    // up as an extra entry in `ran`.
    e->frame(0.01);
    e->frame(0.01);
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "thrower", "after"}));
    EXPECT_TRUE(e->log().contains("Main-thread queue: the job 'rewarded ad loaded' threw: no fill arrived; dropped"));
    EXPECT_TRUE(e->log().contains("Main-thread queue: a job posted without a name threw an exception that is not a std::exception"));
    EXPECT_TRUE(e->mainThread().empty());
}

TEST(MainThreadQueue, PostingFromManyThreadsWhileTheFrameLoopDrainsRunsEveryJobOnce) {
    auto e = makeQuietEngine();
    constexpr int kThreads = 4;
    constexpr int kJobsEach = 300;
    std::vector<int> runs(kThreads * kJobsEach, 0);  // only touched by the jobs, on this thread
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kJobsEach; ++i) {
                // Gives each job its own slot: thread 3 with i = 299 gets 3 × 300 + 299 = 1199,
                // the last index of `runs`.
                const int job = t * kJobsEach + i;
                e->mainThread().post([&runs, job] {
                    ++runs[static_cast<std::size_t>(job)];
                    // The count goes up before the throw, so a throwing job still counts as run.
                    // Jobs 0, 97, 194 and so on up to 1164 throw, 13 of the 1200.
                    if (job % 97 == 0) throw std::runtime_error("job " + std::to_string(job));
                });
            }
            // Raised only after this thread's last post, so `done == kThreads` means no further
            // job can arrive.
            done.fetch_add(1);
        });
    }
    int frames = 0;
    // The order of the two checks matters: `empty()` is asked only once `done` has reached 4, when
    // no post can follow, so an empty queue then is final. The other way round, a job could slip
    // in between the two reads.
    while (done.load() < kThreads || !e->mainThread().empty()) {
        e->frame(0.01);
        ++frames;
    }
    for (auto& t : threads) t.join();
    e->frame(0.01);
    EXPECT_GT(frames, 0);
    for (std::size_t job = 0; job < runs.size(); ++job) EXPECT_EQ(runs[job], 1) << "job " << job;
}

TEST(MainThreadQueue, WorkOnAComponentIsSkippedOnceTheComponentIsGone) {
    CallLog calls;  // first: the engine's teardown still reports into it
    auto e = makeQuietEngine();
    Spy& kept = addSpy(e->createObject("Kept"), calls);
    GameObject& doomed = e->createObject("Doomed");
    const WeakRef<Spy> gone(&addSpy(doomed, calls));  // taken on this thread, as a poster would
    e->Destroy(doomed);
    e->frame(0.01);  // the destruction lands at the end of the frame
    std::thread poster([&] {
        e->mainThread().post(WeakRef<Spy>(gone), [](Spy& s) { s.Ping(); }, "ping gone");
    });
    poster.join();
    // The same kind of post to a living target shows that the job above was skipped because its
    // component is gone, not because such posts never run.
    e->mainThread().post(WeakRef<Spy>(&kept), [](Spy& s) { s.Ping(); }, "ping kept");
    e->frame(0.01);
    EXPECT_EQ(kept.pings, 1);
    // The doomed Spy can't be asked for its `pings` any more, so the call log, which outlives it,
    // is searched instead.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Doomed.Ping"), 0);
    EXPECT_TRUE(e->mainThread().empty());
}

// The one hand-off of SDK answers: a callback made on the main thread runs its handler there, at
// once when the SDK answers on the main thread and at the start of the next frame when it answers
// from a thread of its own, on its own copies of the arguments, and not at all once its target
// is gone.
TEST(MainThreadQueue, ACallbackRunsOnTheMainThreadAtOnceOrAtTheNextFrame) {
    CallLog calls;
    auto e = makeQuietEngine();
    GameObject& answered = e->createObject("Answered");
    Spy& spy = addSpy(answered, calls);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> got;  // only the handler writes it, on the main thread
    bool offMain = false;
    auto callback =
        e->mainThread().callbackOnMainThread<const std::string&>(WeakRef<Spy>(&spy), "answer", [&](Spy& target, const std::string& text) {
            offMain = offMain || std::this_thread::get_id() != mainThread;
            target.Ping();
            got.push_back(text);
        });
    callback("on the main thread");
    EXPECT_EQ(got, (std::vector<std::string>{"on the main thread"}));

    std::thread sdk([&] {
        std::string text = "from the SDK thread";
        callback(text);
        text = "changed after the call";
    });
    sdk.join();
    EXPECT_EQ(got, (std::vector<std::string>{"on the main thread"})) << "waits for the next frame";
    e->frame(0.01);
    EXPECT_EQ(got, (std::vector<std::string>{"on the main thread", "from the SDK thread"}));

    e->Destroy(answered);
    e->frame(0.01);
    std::thread late([&] { callback("after the end"); });
    late.join();
    e->frame(0.01);
    EXPECT_EQ(got, (std::vector<std::string>{"on the main thread", "from the SDK thread"}));
    EXPECT_FALSE(offMain);
}

TEST(MainThreadQueue, ACallbackGuardedByAnOwnersTokenIsDroppedOnceTheOwnerEndsAndNamesItsThrow) {
    auto e = makeQuietEngine();
    auto owner = std::make_shared<int>(0);
    auto count = e->mainThread().callbackOnMainThread<int>(std::weak_ptr<int>(owner), "count", [](int& total, int step) { total += step; });
    auto fail = e->mainThread().callbackOnMainThread<>(std::weak_ptr<int>(owner), "fetch answered",
                                                       [](int&) { throw std::runtime_error("no network"); });
    std::thread sdk([&] {
        count(2);
        fail();
    });
    sdk.join();
    count(3);
    EXPECT_EQ(*owner, 3);
    EXPECT_NO_THROW(e->frame(0.01));
    EXPECT_EQ(*owner, 5);
    EXPECT_TRUE(e->log().contains("Main-thread queue: the job 'fetch answered' threw: no network; dropped"));

    std::thread late([&] { count(10); });
    late.join();
    owner.reset();
    EXPECT_NO_THROW(e->frame(0.01));
    EXPECT_TRUE(e->mainThread().empty());
}

}  // namespace
}  // namespace mr::test
