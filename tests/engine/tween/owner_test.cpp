// Tweens owned by a component end with it, however it goes; tweens keyed by anything else are
// left alone by the destruction of components.
#include "engine/core/Engine.h"
#include "engine/modules/TweenModule.h"
#include "tests/support/CaseName.h"
#include "tests/support/Spy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mr::test {
namespace {

class Speed : public Component {
public:
    float value = 0.0f;
};

// One way for the owning component to go away. The callback receives the engine, the object and
// the component, and uses whichever of them it has to destroy.
struct OwnerCase {
    std::string name;
    std::function<void(Engine&, GameObject&, Speed&)> destroy;
};

const std::vector<OwnerCase> kOwnerCases = {
    {"its object destroyed", [](Engine& e, GameObject& o, Speed&) { e.Destroy(o); }},
    {"its parent destroyed", [](Engine& e, GameObject& o, Speed&) { e.Destroy(*o.parent()); }},
    {"the component alone destroyed", [](Engine& e, GameObject&, Speed& s) { e.Destroy(s); }},
};

class TweenOwnerDestroyed : public ::testing::TestWithParam<OwnerCase> {};

// Runs three one-second tweens side by side: one owned by the component, one keyed by the address
// of a plain int, and one with no owner that writes into another component.
TEST_P(TweenOwnerDestroyed, EndsItsTweensAndNoOthers) {
    auto e = makeQuietEngine();
    GameObject& parent = e->createObject("Parent");
    GameObject& o = e->createObject("Racer", &parent);
    Speed& owner = *o.AddComponent<Speed>();
    Speed& bystander = *e->createObject("Other").AddComponent<Speed>();
    float keyed = 0.0f;
    int key = 0;
    TweenStore& tweens = tweensOf(*e);
    Speed* const written = &owner;
    const TweenId owned =
        tweens.to([written] { return written->value; }, [written](float v) { written->value = v; }, 10.0f, 1.0f, {.owner = written});
    const TweenId byKey = tweens.to(keyed, 10.0f, 1.0f, {.owner = &key});
    const TweenId unowned = tweens.to(bystander.value, 10.0f, 1.0f);
    e->frame(0.1);
    // Shows that the owned tween was really running, so its end below is not mistaken for a tween
    // that never started.
    ASSERT_GT(owner.value, 0.0f);

    // From here on owner may be gone, and the tween's lambdas hold a raw pointer to it. The test
    // therefore asks the store about the id and no longer reads owner.
    GetParam().destroy(*e, o, owner);
    e->frame(0.1);
    EXPECT_FALSE(tweens.isActive(owned));
    EXPECT_TRUE(tweens.isActive(byKey));
    EXPECT_TRUE(tweens.isActive(unowned));
    // An active id alone does not show movement, so the value is compared across one more frame.
    const float keyedBefore = keyed;
    e->frame(0.1);
    EXPECT_GT(keyed, keyedBefore) << "a tween keyed by something that is not a component runs on";
}

INSTANTIATE_TEST_SUITE_P(Tweens, TweenOwnerDestroyed, ::testing::ValuesIn(kOwnerCases), ByCaseName());

}  // namespace
}  // namespace mr::test
