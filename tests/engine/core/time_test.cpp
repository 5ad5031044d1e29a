// Frame time, fixed steps, time scale, the wall clock, delayed calls and timed routines.
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/Spy.h"

#include "engine/run/HeadlessRunner.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <functional>
#include <memory>

namespace mr::test {
namespace {

// Drives frame time through whole engines and through bare Time objects, and checks what scaled
// and unscaled seconds do to fixed steps, delayed calls and routines. Counter is the probe: the
// engine calls its FixedUpdate, delayed calls reach Tick by name, and its routines append to
// events as they resume, so a test starts something, runs frames and reads the results. The
// component lives in the engine that engineWithCounter returns, so the pointer handed out is good
// only while its object lives. Fixed-step tests on a bare Time call beginFrame first, then pair
// beginFixedStep with endFixedStep until no step is owed.
class Counter : public Behaviour {
public:
    static void describe(TypeBuilder<Counter>& t) { t.handler("Tick", &Counter::Tick); }
    int fixedSteps = 0;
    int ticks = 0;
    std::vector<std::string> events;
    void FixedUpdate() override { ++fixedSteps; }
    void Tick() { ++ticks; }

    Routine waitScaled(float s) {
        co_await WaitForSeconds{s};
        events.push_back("scaled");
    }
    Routine waitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        events.push_back("real");
    }
    // The event is recorded before the wait, so the first one comes from inside StartCoroutine,
    // and the routine ends one frame after its last event.
    Routine everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            events.push_back("frame" + std::to_string(engine().time().frameCount()));
            co_await NextFrame{};
        }
    }
};

// The type is registered with its handler before the component is added, so that Invoke can find
// Tick by name.
std::unique_ptr<Engine> engineWithCounter(Counter*& counter) {
    auto e = makeQuietEngine();
    e->types().add<Counter>("Counter");
    counter = e->createObject("C").AddComponent<Counter>();
    return e;
}

// Expected results of one second at a given scale. At 0.25 only 0.25 scaled seconds pass: 0.25 /
// 0.02 = 12.5 gives 12 whole steps, and neither the call nor the scaled wait of 0.5 falls due. The
// real-time wait ends even at scale 0.
struct ScaleCase {
    float scale;
    int fixedSteps;  // after 1 s of frames at 1/60
    int ticks;       // Invoke("Tick", 0.5)
    std::vector<std::string> events;
};

class TimeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TimeScale, FixedStepsDelayedCallsAndRoutinesFollowScaledTime) {
    Counter* c = nullptr;
    auto e = engineWithCounter(c);
    e->time().setTimeScale(GetParam().scale);
    c->Invoke("Tick", 0.5f);
    c->StartCoroutine(c->waitScaled(0.5f));
    c->StartCoroutine(c->waitReal(0.5f));
    HeadlessRunner(*e).step(60);
    EXPECT_EQ(c->fixedSteps, GetParam().fixedSteps);
    EXPECT_EQ(c->ticks, GetParam().ticks);
    auto events = c->events;
    auto expected = GetParam().events;
    // Order is not part of the case: at scale 2 the scaled wait is over after 0.25 real seconds,
    // ahead of the real one. Sorting both lists compares contents only.
    std::sort(events.begin(), events.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(events, expected);
    EXPECT_NEAR(e->time().unscaledTime(), 1.0, 1e-9);
    EXPECT_NEAR(e->time().time(), GetParam().scale * 1.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScale,
                         ::testing::Values(ScaleCase{1.0f, 50, 1, {"real", "scaled"}},
                                           ScaleCase{0.0f, 0, 0, {"real"}},
                                           ScaleCase{0.25f, 12, 0, {"real"}},
                                           ScaleCase{2.0f, 100, 1, {"scaled", "real"}}),
                         [](const auto& p) { return caseName("scale " + namePart(p.param.scale)); });

TEST(Time, LongFramesAreCappedAndFixedDeltaIsReportedInsideSteps) {
    Time t;
    t.beginFrame(5.0);
    EXPECT_FLOAT_EQ(t.deltaTime(), Time::kMaximumDeltaTime);
    // Only the delta is capped; the unscaled clock takes in the whole 5 s.
    EXPECT_DOUBLE_EQ(t.unscaledTime(), 5.0);
    int steps = 0;
    while (t.beginFixedStep()) {
        // Between beginFixedStep and endFixedStep deltaTime() gives the fixed step instead of the
        // frame's capped delta.
        EXPECT_FLOAT_EQ(t.deltaTime(), 0.02f);
        t.endFixedStep();
        ++steps;
    }
    EXPECT_EQ(steps, 16);  // floor(0.3333 / 0.02)
}

TEST(Time, TheScaleStaysWithinItsLimitAndAFrameRunsABoundedNumberOfSteps) {
    Time t;
    // Each scale asked for stands beside the one kept: too large falls to the maximum, negative
    // and NaN to zero. NaN has its own row because comparisons with it are false, so a plain range
    // check can let it through.
    const std::pair<float, float> scales[] = {{1e30f, Time::kMaximumTimeScale}, {-3.0f, 0.0f}, {std::nanf(""), 0.0f},
                                              {Time::kMaximumTimeScale, Time::kMaximumTimeScale}};
    for (const auto& [asked, kept] : scales) {
        t.setTimeScale(asked);
        EXPECT_EQ(t.timeScale(), kept) << asked;
    }
    EXPECT_FALSE(Time::validTimeScale(1e30f));
    EXPECT_FALSE(Time::validTimeScale(std::nanf("")));
    EXPECT_TRUE(Time::validTimeScale(0.0f));

    // The longest frame at the largest scale fits the per-frame maximum...
    t.setTimeScale(Time::kMaximumTimeScale);
    t.beginFrame(5.0);
    int steps = 0;
    while (t.beginFixedStep()) {
        t.endFixedStep();
        ++steps;
    }
    EXPECT_NEAR(steps, Time::kMaximumTimeScale * Time::kMaximumDeltaTime / Time::kFixedDeltaTime, 1.0);
    EXPECT_LE(steps, Time::kMaximumFixedStepsPerFrame);
    // ...and the next frame owes nothing from it.
    t.setTimeScale(1.0f);
    t.beginFrame(0.02);
    steps = 0;
    while (t.beginFixedStep()) {
        t.endFixedStep();
        ++steps;
    }
    // A 0.02 s frame owes one step, and a remainder shorter than a step can add at most one more.
    // A larger count would mean steps carried over from the long frame.
    EXPECT_LE(steps, 2);
}

TEST(Time, SimulatedWallClockAdvancesWithFrames) {
    Time t;
    const auto start = parseUtcTimestamp("2026-03-01T23:59:30Z");
    ASSERT_TRUE(start);
    t.setSimulatedUtc(*start, 120);
    // 45 s is far above the frame cap, yet the clock must advance by all of it, here across
    // midnight: 23:59:30 becomes 00:00:15 of the next day.
    t.beginFrame(45.0);
    EXPECT_EQ(t.utcNowSeconds(), *start + 45);
    EXPECT_EQ(t.localOffsetMinutes(), 120);
    EXPECT_EQ(t.localNowSeconds(), *start + 45 + 7200);
}

TEST(Time, UtcTimestampsAreStrict) {
    EXPECT_EQ(parseUtcTimestamp("1970-01-01T00:00:00Z"), std::optional<std::int64_t>(0));
    EXPECT_EQ(parseUtcTimestamp("2024-02-29T12:00:00Z"), std::optional<std::int64_t>(1709208000));
    // Refused are, among others, a leap day in a common year, a thirteenth month, a missing Z,
    // text after the Z, and a time before the epoch, which would otherwise come out as -1.
    for (const char* bad : {"2023-02-29T00:00:00Z", "2024-13-01T00:00:00Z", "2024-01-01 00:00:00", "2024-01-01T00:00:00",
                            "2024-01-01T00:00:00Zjunk", "", "1969-12-31T23:59:59Z"}) {
        EXPECT_FALSE(parseUtcTimestamp(bad)) << bad;
    }
}

TEST(Routines, RunToFirstWaitAtOnceThenOncePerFrame) {
    Counter* c = nullptr;
    auto e = engineWithCounter(c);
    e->frame(0.01);  // frame 1
    c->StartCoroutine(c->everyFrame(3));
    EXPECT_EQ(c->events, (std::vector<std::string>{"frame1"}));
    e->frame(0.01);
    e->frame(0.01);
    e->frame(0.01);
    EXPECT_EQ(c->events, (std::vector<std::string>{"frame1", "frame2", "frame3"}));
    // Frames 2 and 3 add events; frame 4 resumes the last wait, the loop ends and the scheduler
    // drops the routine.
    EXPECT_EQ(e->routines().count(), 0u);
}

// act is applied right after a 0.1 s real-time wait has started; keepsRunning tells whether the
// routine still gets to record its event.
struct StopCase {
    std::string name;
    std::function<void(Counter&)> act;
    bool keepsRunning;
};

class RoutineStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStops, OwnershipDecidesWhetherRoutinesSurvive) {
    Counter* c = nullptr;
    auto e = engineWithCounter(c);
    c->StartCoroutine(c->waitReal(0.1f));
    // Taken before the act, because one of the cases destroys the Counter and leaves c dangling.
    WeakRef<Counter> alive(c);
    GetParam().act(*c);
    HeadlessRunner(*e).step(12);
    const std::size_t ran = alive ? alive->events.size() : 0u;  // a destroyed owner ran nothing
    EXPECT_EQ(ran, GetParam().keepsRunning ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineStops,
    ::testing::Values(StopCase{"componentDisabled", [](Counter& c) { c.setEnabled(false); }, true},
                      StopCase{"objectDeactivated", [](Counter& c) { c.gameObject().SetActive(false); }, false},
                      StopCase{"deactivatedAndReactivated",
                               [](Counter& c) {
                                   // Reactivating does not bring a routine back: deactivation
                                   // ended it for good.
                                   c.gameObject().SetActive(false);
                                   c.gameObject().SetActive(true);
                               },
                               false},
                      StopCase{"parentDeactivated",
                               [](Counter& c) {
                                   // The Counter's own object is not switched off here; it turns
                                   // inactive through its parent, and that ends the routine too.
                                   GameObject& p = c.engine().createObject("P");
                                   c.gameObject().setParent(&p);
                                   p.SetActive(false);
                               },
                               false},
                      StopCase{"objectDestroyed", [](Counter& c) { c.engine().Destroy(c.gameObject()); }, false},
                      StopCase{"stopAll", [](Counter& c) { c.StopAllCoroutines(); }, false}),
    [](const auto& p) { return p.param.name; });

TEST(Routines, StoppedByHandleAndRefusedOnInactiveObjects) {
    Counter* c = nullptr;
    auto e = engineWithCounter(c);
    RoutineHandle h = c->StartCoroutine(c->waitReal(0.05f));
    RoutineHandle other = c->StartCoroutine(c->waitScaled(0.05f));
    c->StopCoroutine(h);
    EXPECT_FALSE(e->routines().running(h));
    EXPECT_TRUE(e->routines().running(other));
    HeadlessRunner(*e).step(6);
    EXPECT_EQ(c->events, (std::vector<std::string>{"scaled"}));

    c->gameObject().SetActive(false);
    // On an inactive object StartCoroutine logs the refusal and returns a handle that tests false.
    EXPECT_FALSE(c->StartCoroutine(c->waitReal(0.0f)));
    EXPECT_TRUE(e->log().contains("couldn't be started"));
}

// A routine's frame holds what it was started with until the scheduler lets the routine go:
// however it ends, that happens by the end of the frame it ended in, and never while it runs.
TEST(Routines, WhatARoutineHoldsIsLetGoByTheEndOfTheFrameItEndsIn) {
    struct Case {
        const char* how;
        std::function<void(Counter&, RoutineHandle)> end;  // run in the frame after the start
        bool ends;
    };
    // A null end lets the routine finish by itself, while the empty lambda of "it runs on" counts
    // as set and so makes the routine wait for good.
    const Case cases[] = {
        {"it runs on", [](Counter&, RoutineHandle) {}, false},
        {"it runs to its end", nullptr, true},
        {"stopped by its handle", [](Counter& c, RoutineHandle h) { c.StopCoroutine(h); }, true},
        {"all of its owner's stopped", [](Counter& c, RoutineHandle) { c.StopAllCoroutines(); }, true},
        {"its object deactivated", [](Counter& c, RoutineHandle) { c.gameObject().SetActive(false); }, true},
        {"its object destroyed", [](Counter& c, RoutineHandle) { c.engine().Destroy(c.gameObject()); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        Counter* c = nullptr;
        auto e = engineWithCounter(c);
        auto held = std::make_shared<int>(1);
        // After the move into the routine's parameter the coroutine frame holds the sole strong
        // reference, so the weak one expires when that frame is destroyed.
        const std::weak_ptr<int> watch = held;
        // Waits for one frame, or for good when the case ends it from outside.
        auto routine = [](std::shared_ptr<int>, bool forGood) -> Routine {
            do co_await NextFrame{};
            while (forGood);
        };
        const RoutineHandle h = c->StartCoroutine(routine(std::move(held), k.end != nullptr));
        e->frame(0.01);
        if (k.end) k.end(*c, h);
        e->frame(0.01);
        EXPECT_EQ(watch.expired(), k.ends);
        e->frame(0.01);
        EXPECT_EQ(watch.expired(), k.ends) << "a frame later";
    }
}

TEST(Routines, WaitForAnAsyncOperation) {
    Counter* c = nullptr;
    auto e = engineWithCounter(c);
    auto op = std::make_shared<AsyncOperation>();
    bool resumed = false;
    // No captures: a lambda coroutine's frame keeps its parameters but not its closure, so what is
    // needed after the wait is passed in.
    auto routine = [](std::shared_ptr<AsyncOperation> o, bool& flag) -> Routine {
        co_await o;
        flag = true;
    };
    c->StartCoroutine(routine(op, resumed));
    HeadlessRunner(*e).step(3);
    EXPECT_FALSE(resumed);
    op->complete();
    e->frame(0.01);
    EXPECT_TRUE(resumed);
}

TEST(DelayedCalls, RunByNameInDueOrderAndCanBeCancelled) {
    CallLog calls;
    Counter* c = nullptr;
    auto e = engineWithCounter(c);
    Spy& spy = addSpy(e->createObject("S"), calls);
    spy.Invoke("Ping", 0.2f);
    c->Invoke("Tick", 0.1f);
    c->Invoke("Tick", 0.3f);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    HeadlessRunner runner(*e);
    // At 0.15 only the 0.1 call is due. The later advance to 0.45 passes both 0.2 and 0.3, but the
    // cancel has removed the second Tick, and cancelling on c leaves the Ping of spy alone.
    runner.advance(0.15);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_EQ(spy.pings, 0);
    c->CancelInvoke("Tick");
    runner.advance(0.3);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_EQ(spy.pings, 1);
    EXPECT_FALSE(c->IsInvoking("Tick"));

    // The name is checked when the call is scheduled, not when it falls due.
    EXPECT_FALSE(e->delayedCalls().schedule(*c, "NoSuchHandler", 0.1f));
    EXPECT_TRUE(e->log().contains("has no handler 'NoSuchHandler'"));
}

TEST(DelayedCalls, DroppedWhenTheTargetIsDestroyed) {
    Counter* c = nullptr;
    auto e = engineWithCounter(c);
    c->Invoke("Tick", 0.05f);
    e->Destroy(c->gameObject());
    HeadlessRunner(*e).step(10);  // must not touch the destroyed component
    EXPECT_EQ(e->delayedCalls().count(), 0u);
}

}  // namespace
}  // namespace mr::test
