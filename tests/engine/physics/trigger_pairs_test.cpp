// The step-to-step bookkeeping of trigger overlaps: which pairs ended, began and go on, in the
// colliders' physics order whatever order the overlaps were found in; exits only for pairs whose
// enter was delivered; and no allocation once the storage has grown.
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TriggerPairs.h"

#include <gtest/gtest.h>

namespace mr::test {
namespace {

// Colliders A, B, C, D, enabled in that order, so their physics order is alphabetical.
struct PairsRig {
    Engine engine{EngineOptions{false}};
    std::vector<Collider*> colliders;
    TriggerPairs pairs;

    PairsRig() {
        for (const char* name : {"A", "B", "C", "D"}) colliders.push_back(engine.createObject(name).AddComponent<BoxCollider>());
    }
    Collider& at(char name) { return *colliders[static_cast<std::size_t>(name - 'A')]; }

    // One step with the overlaps named like "CA BD" (either order, repeats allowed); the events
    // as "Enter AC", and every enter delivered unless `deliver` is false.
    std::vector<std::string> step(const std::string& overlaps, bool deliver = true) {
        pairs.beginStep();
        for (std::size_t i = 0; i + 1 < overlaps.size(); i += 3) pairs.addOverlap(at(overlaps[i]), at(overlaps[i + 1]));
        std::vector<std::string> out;
        for (const TriggerPairs::Event& e : pairs.finishStep()) {
            static const char* const kinds[] = {"Enter", "Stay", "Exit"};
            out.push_back(std::string(kinds[static_cast<int>(e.kind)]) + " " + e.pair.a->gameObject().name() +
                          e.pair.b->gameObject().name());
            if (e.kind == TriggerPairs::Kind::Enter && deliver) {
                EXPECT_TRUE(pairs.markEntered(e.pair));
            }
        }
        return out;
    }
};

using Events = std::vector<std::string>;

TEST(TriggerPairs, PairsBeginGoOnAndEndInPhysicsOrder) {
    PairsRig rig;
    EXPECT_EQ(rig.step("DB CA CA"), (Events{"Enter AC", "Stay AC", "Enter BD", "Stay BD"}));
    EXPECT_EQ(rig.step("BD AC"), (Events{"Stay AC", "Stay BD"}));
    EXPECT_EQ(rig.step("BD AB"), (Events{"Exit AC", "Enter AB", "Stay AB", "Stay BD"})) << "exits come first";
    EXPECT_EQ(rig.step(""), (Events{"Exit AB", "Exit BD"}));
    EXPECT_EQ(rig.step(""), Events{});
}

TEST(TriggerPairs, APairWhoseEnterWasNeverDeliveredEndsWithoutAnExit) {
    PairsRig rig;
    EXPECT_EQ(rig.step("AB", false), (Events{"Enter AB", "Stay AB"}));
    EXPECT_FALSE(rig.pairs.isEntered(rig.pairs.current().at(0)));
    EXPECT_EQ(rig.step(""), Events{});
}

TEST(TriggerPairs, AnEnterIsMarkedOnceAndOnlyWhileThePairIsCurrent) {
    PairsRig rig;
    rig.step("AB", false);
    const TriggerPairs::Pair ab = rig.pairs.current().at(0);
    EXPECT_TRUE(rig.pairs.markEntered(ab));
    EXPECT_FALSE(rig.pairs.markEntered(ab)) << "already entered";
    EXPECT_TRUE(rig.pairs.isEntered(ab));
    rig.step("");
    EXPECT_FALSE(rig.pairs.markEntered(ab)) << "no longer current";
    EXPECT_FALSE(rig.pairs.isEntered(ab));
}

TEST(TriggerPairs, RemovingAColliderHandsBackItsEnteredPairsAndTheyNeverExitAgain) {
    PairsRig rig;
    rig.step("AB BC CD");
    std::vector<TriggerPairs::Pair> gone;
    rig.pairs.removeAll(rig.at('B'), gone);
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_EQ(gone[0].a, &rig.at('A'));
    EXPECT_EQ(gone[1].b, &rig.at('C'));
    ASSERT_EQ(rig.pairs.current().size(), 1u);
    EXPECT_EQ(rig.step(""), (Events{"Exit CD"}));
}

TEST(TriggerPairs, SteadyStepsAllocateNothing) {
    PairsRig rig;
    auto steady = [&rig] {
        rig.pairs.beginStep();
        rig.pairs.addOverlap(rig.at('B'), rig.at('A'));
        rig.pairs.addOverlap(rig.at('C'), rig.at('D'));
        rig.pairs.finishStep();
    };
    rig.step("AB CD BC");
    rig.step("");
    // The two step buffers trade places every step: each grows on its own first busy step.
    steady();
    steady();
    const std::size_t before = bench::allocationCount();
    for (int i = 0; i < 10; ++i) steady();
    EXPECT_EQ(bench::allocationCount(), before);
}

}  // namespace
}  // namespace mr::test
