// Lifecycle order of components across scene loads, activation, enabling and destruction; the
// memory objects and components live in; which modules hear of a destroyed component.
#include "engine/core/ObjectPool.h"
#include "tests/support/CaseName.h"
#include "tests/support/Spy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace mr::test {
namespace {

// Drives the engine with Spy components that write each hook they receive into a CallLog, then
// compares the log with the expected order. The table cases share one parameterized test, which
// gives each a fresh engine to act on. The later tests watch the frame passes from one frame to
// the next, weak references, searches by type and path, and the frame hooks known for a type.
// Outside a scene load, a component wakes as soon as it is added to an active object, starts in
// the next frame, and is destroyed as a frame ends.
struct LifecycleCase {
    std::string name;
    std::function<void(Engine&, CallLog&)> run;
    CallLog expected;
};

void loadScene(Engine& e, CallLog& calls, std::function<void(Engine&)> build) {
    e.scenes().setBuildList({{"Test", [build](Engine& en) {
                                  build(en);
                                  return true;
                              }}});
    // Added before the load, so that the log shows where the notification falls: after the
    // OnEnable calls and before the first Start.
    e.scenes().addSceneLoaded([&calls](const Scene& s) { calls.push_back("loaded:" + s.name); });
    ASSERT_TRUE(e.loadSceneNow(0));
}

const std::vector<LifecycleCase> kCases = {
    {"scene load wakes objects in file order, then notifies, then starts",
     [](Engine& e, CallLog& calls) {
         loadScene(e, calls, [&](Engine& en) {
             GameObject& a = en.createObject("A");
             addSpy(a, calls);
             addSpy(en.createObject("B", &a), calls);
             GameObject& c = en.createObject("C");
             // Switched off before it gets its spy, so C never wakes and is missing from the
             // expected list.
             c.SetActive(false);
             addSpy(c, calls);
             addSpy(en.createObject("D"), calls);
         });
         e.frame(0.01);
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "D.Awake", "D.OnEnable", "loaded:Test", "A.Start", "B.Start", "D.Start"}},
    {"a child activated under an inactive parent wakes with the parent",
     [](Engine& e, CallLog& calls) {
         GameObject& parent = e.createObject("P");
         parent.SetActive(false);
         addSpy(parent, calls);
         GameObject& child = e.createObject("K", &parent);
         child.SetActive(false);
         addSpy(child, calls);
         // The child's own flag is on now, but its parent is off, so no hook may come before the
         // mark. Activating P then wakes both, parent first.
         child.SetActive(true);
         calls.push_back("--");
         parent.SetActive(true);
         e.frame(0.01);
     },
     {"--", "P.Awake", "P.OnEnable", "K.Awake", "K.OnEnable", "P.Start", "K.Start"}},
    {"re-enabling calls OnEnable again but never Awake or Start",
     [](Engine& e, CallLog& calls) {
         GameObject& o = e.createObject("O");
         addSpy(o, calls);
         e.frame(0.01);
         o.SetActive(false);
         o.SetActive(true);
         e.frame(0.01);
     },
     {"O.Awake", "O.OnEnable", "O.Start", "O.OnDisable", "O.OnEnable"}},
    {"a component disabled before its first frame starts only once enabled",
     [](Engine& e, CallLog& calls) {
         GameObject& o = e.createObject("O");
         Spy& s = addSpy(o, calls);
         // The spy woke and was enabled when it was added. Switched off before a frame has run, it
         // has to wait with Start until it is enabled again.
         s.setEnabled(false);
         e.frame(0.01);
         calls.push_back("--");
         s.setEnabled(true);
         e.frame(0.01);
     },
     {"O.Awake", "O.OnEnable", "O.OnDisable", "--", "O.OnEnable", "O.Start"}},
    {"destroying an object in a pass skips it for the rest of the pass, hooks at frame end",
     [](Engine& e, CallLog& calls) {
         GameObject& killer = e.createObject("A");
         GameObject& victim = e.createObject("B");
         // The chain of calls leads back to the same engine. B2 gets its spy before B does, yet B
         // is disabled first: OnDisable goes from parent to child, and OnDestroy from child to
         // parent.
         addSpy(victim.transform().gameObject().engine().createObject("B2", &victim), calls);
         Spy& k = addSpy(killer, calls);
         addSpy(victim, calls);
         e.frame(0.001);  // short frames: no fixed step
         calls.clear();
         // Set after the first frame, so the kill falls into the second. victim is held by
         // reference and is gone when that frame ends, so this hook must not see another Update.
         k.onHook = [&victim](Spy& self, const std::string& hook) {
             if (hook == "Update") self.engine().Destroy(victim);
         };
         e.frame(0.001);
     },
     {"A.Update", "A.LateUpdate", "B.OnDisable", "B2.OnDisable", "B2.OnDestroy", "B.OnDestroy"}},
    // A's Update acts on B, which comes after it: B misses the rest of the frame's passes, C
    // after it runs them all.
    {"disabling a component in a pass skips it for the rest of the pass",
     [](Engine& e, CallLog& calls) {
         Spy& a = addSpy(e.createObject("A"), calls);
         Spy& b = addSpy(e.createObject("B"), calls);
         addSpy(e.createObject("C"), calls);
         e.frame(0.001);  // short frames: no fixed step
         calls.clear();
         a.onHook = [&b](Spy&, const std::string& hook) {
             if (hook == "Update") b.setEnabled(false);
         };
         e.frame(0.001);
     },
     {"A.Update", "B.OnDisable", "C.Update", "A.LateUpdate", "C.LateUpdate"}},
    {"deactivating an object in a pass skips it for the rest of the pass",
     [](Engine& e, CallLog& calls) {
         Spy& a = addSpy(e.createObject("A"), calls);
         GameObject& b = e.createObject("B");
         addSpy(b, calls);
         addSpy(e.createObject("C"), calls);
         e.frame(0.001);
         calls.clear();
         a.onHook = [&b](Spy&, const std::string& hook) {
             if (hook == "Update") b.SetActive(false);
         };
         e.frame(0.001);
     },
     {"A.Update", "B.OnDisable", "C.Update", "A.LateUpdate", "C.LateUpdate"}},
    {"destroying a component in a pass skips it for the rest of the pass, hooks at frame end",
     [](Engine& e, CallLog& calls) {
         Spy& a = addSpy(e.createObject("A"), calls);
         Spy& b = addSpy(e.createObject("B"), calls);
         addSpy(e.createObject("C"), calls);
         e.frame(0.001);
         calls.clear();
         a.onHook = [&b](Spy& self, const std::string& hook) {
             if (hook == "Update") self.engine().Destroy(b);
         };
         e.frame(0.001);
     },
     {"A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate", "B.OnDisable", "B.OnDestroy"}},
    {"passes follow object order when an earlier object gains a spy and a destroyed one is gone",
     [](Engine& e, CallLog& calls) {
         GameObject& a = e.createObject("A");  // nothing with frame hooks on it yet
         GameObject& b = e.createObject("B");
         addSpy(b, calls);
         addSpy(e.createObject("C"), calls);
         e.frame(0.001);  // short frames: no fixed step
         calls.clear();
         // A gets its spy last but goes first in every pass, because passes follow the order of
         // the objects.
         addSpy(a, calls);
         e.frame(0.001);
         // Destroyed between frames, B gets no further updates, but its OnDisable and OnDestroy
         // come only as the next frame ends.
         e.Destroy(b);
         e.frame(0.001);
         calls.push_back("--");
         e.frame(0.001);
     },
     {"A.Awake",      "A.OnEnable",   "A.Start",  "A.Update", "B.Update",     "C.Update",     "A.LateUpdate",
      "B.LateUpdate", "C.LateUpdate", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate", "B.OnDisable",
      "B.OnDestroy",  "--",           "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"}},
    {"a component destroyed while it waits for its first frame never starts",
     [](Engine& e, CallLog& calls) {
         addSpy(e.createObject("A"), calls);
         e.Destroy(addSpy(e.createObject("B"), calls));
         e.frame(0.001);
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.OnDisable", "B.OnDestroy"}},
    {"a Start that loads a scene ends the components still waiting to start, which never start",
     [](Engine& e, CallLog& calls) {
         int loads = 0;
         e.scenes().setBuildList({{"Test", [&calls, &loads](Engine& en) {
                                       if (loads++ == 0) {
                                           // Kept across the load it starts, so its own Start returns.
                                           GameObject& loader = en.createObject("L");
                                           en.DontDestroyOnLoad(loader);
                                           addSpy(loader, calls).onHook = [](Spy& self, const std::string& hook) {
                                               if (hook == "Start") self.engine().loadSceneNow(0);
                                           };
                                       }
                                       addSpy(en.createObject(loads == 1 ? "A" : "A2"), calls);
                                       addSpy(en.createObject(loads == 1 ? "B" : "B2"), calls);
                                       return true;
                                   }}});
         ASSERT_TRUE(e.loadSceneNow(0));
         e.frame(0.001);
     },
     {"L.Awake", "L.OnEnable", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "L.Start", "A.OnDisable", "A.OnDestroy", "B.OnDisable",
      "B.OnDestroy", "A2.Awake", "A2.OnEnable", "B2.Awake", "B2.OnEnable", "A2.Start", "B2.Start"}},
    {"an object never activated is destroyed without hooks",
     [](Engine& e, CallLog& calls) {
         GameObject& o = e.createObject("O");
         o.SetActive(false);
         addSpy(o, calls);
         e.Destroy(o);
         e.frame(0.01);
     },
     {}},
    {"focus notifications reach active components only",
     [](Engine& e, CallLog& calls) {
         addSpy(e.createObject("On"), calls);
         GameObject& off = e.createObject("Off");
         addSpy(off, calls);
         // Off was awake and enabled until here, so it is left out for being inactive now and not
         // for never having woken.
         off.SetActive(false);
         calls.clear();
         e.setApplicationFocus(false);
         e.setApplicationFocus(true);
     },
     {"On.Unfocus", "On.Focus"}},
};

// gtest lists the table cases under Cases/Lifecycle, so the plain tests below can use the name
// Lifecycle as well.
class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, HooksRunInOrder) {
    CallLog calls;  // outlives the engine, whose teardown still reports
    auto engine = makeQuietEngine();
    GetParam().run(*engine, calls);
    // Most cases run frames without listing the updates those cause, so frame hooks are taken out
    // of both lists before they are compared.
    EXPECT_EQ(withoutFrameHooks(calls), withoutFrameHooks(GetParam().expected));
    // The word "pass" in a case's name turns on the full comparison, updates included, so renaming
    // a case can change what it checks.
    if (GetParam().name.find("pass") != std::string::npos) {
        EXPECT_EQ(calls, GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Lifecycle, ::testing::ValuesIn(kCases), ByCaseName());

TEST(Lifecycle, FrameHooksFollowTheFrameOrder) {
    CallLog calls;  // outlives the engine, whose teardown still reports
    auto engine = makeQuietEngine();
    addSpy(engine->createObject("O"), calls);
    calls.clear();
    engine->frame(0.02);  // one fixed step is due
    EXPECT_EQ(calls, (CallLog{"O.Start", "O.FixedUpdate", "O.Update", "O.LateUpdate"}));
}

// The frame passes keep the list of what they call from frame to frame: every change between two
// frames (enabled, disabled, deactivated with a parent, destroyed, a new component, a new object)
// must show in the very next frame's calls.
TEST(Lifecycle, FramePassesCallWhatIsLiveInEachFrame) {
    CallLog calls;  // outlives the engine, whose teardown still reports
    auto engine = makeQuietEngine();
    Engine& e = *engine;
    GameObject& parent = e.createObject("P");
    // Placed under P, so that A can be switched off through its parent while its own flags stay
    // on.
    GameObject& a = e.createObject("A", &parent);
    Spy& spyA = addSpy(a, calls);
    GameObject& b = e.createObject("B");
    addSpy(b, calls);
    e.frame(0.01);  // both start
    auto updatesOfNextFrame = [&] {
        calls.clear();
        e.frame(0.01);  // no fixed step is due: Update and LateUpdate only
        CallLog updates;
        for (const std::string& c : calls) {
            // The dot keeps FixedUpdate and LateUpdate out: "A.FixedUpdate" ends in "dUpdate". The
            // size check comes first because size() - 7 is unsigned and would wrap for a shorter
            // text.
            if (c.size() > 7 && c.compare(c.size() - 7, 7, ".Update") == 0) updates.push_back(c);
        }
        return updates;
    };
    EXPECT_EQ(updatesOfNextFrame(), (CallLog{"A.Update", "B.Update"}));
    spyA.setEnabled(false);
    EXPECT_EQ(updatesOfNextFrame(), (CallLog{"B.Update"}));
    spyA.setEnabled(true);
    EXPECT_EQ(updatesOfNextFrame(), (CallLog{"A.Update", "B.Update"}));
    parent.SetActive(false);
    EXPECT_EQ(updatesOfNextFrame(), (CallLog{"B.Update"}));
    parent.SetActive(true);
    EXPECT_EQ(updatesOfNextFrame(), (CallLog{"A.Update", "B.Update"}));
    addSpy(b, calls);  // a second one on B: it starts in the next frame, then updates with it
    // Both spies on B write the same name, so the second one shows as a repeated entry.
    EXPECT_EQ(updatesOfNextFrame(), (CallLog{"A.Update", "B.Update", "B.Update"}));
    addSpy(e.createObject("C"), calls);
    EXPECT_EQ(updatesOfNextFrame(), (CallLog{"A.Update", "B.Update", "B.Update", "C.Update"}));
    // B is removed only when the coming frame ends, yet neither of its spies may update in that
    // frame.
    e.Destroy(b);
    EXPECT_EQ(updatesOfNextFrame(), (CallLog{"A.Update", "C.Update"}));
}

TEST(Lifecycle, WeakRefSeesDestructionAtFrameEnd) {
    CallLog calls;  // outlives the engine, whose teardown still reports
    auto engine = makeQuietEngine();
    GameObject& o = engine->createObject("O");
    Spy& spy = addSpy(o, calls);
    WeakRef<GameObject> objectRef(&o);
    WeakRef<Spy> spyRef(&spy);
    engine->Destroy(o);
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    engine->frame(0.01);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(spyRef);
    EXPECT_EQ(engine->FindObjectOfType<Spy>(), nullptr);
}

TEST(Lifecycle, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    CallLog calls;  // outlives the engine, whose teardown still reports
    auto engine = makeQuietEngine();
    GameObject& hidden = engine->createObject("Hidden");
    Spy& first = addSpy(hidden, calls);
    hidden.SetActive(false);
    Spy& second = addSpy(engine->createObject("Shown"), calls);
    EXPECT_EQ(engine->FindObjectOfType<Spy>(), &second);
    // Hidden was created first, so it is the one found once inactive objects count. The path
    // search finds it without being asked to.
    EXPECT_EQ(engine->FindObjectOfType<Spy>(true), &first);
    EXPECT_EQ(engine->findByPath("Hidden"), &hidden);
}

TEST(Lifecycle, PathsResolveThroughChildrenFirstMatchWins) {
    auto engine = makeQuietEngine();
    GameObject& a1 = engine->createObject("A");
    GameObject& a2 = engine->createObject("A");
    GameObject& deep = engine->createObject("C", &engine->createObject("B", &a2));
    EXPECT_EQ(engine->findByPath("A"), &a1);
    EXPECT_EQ(engine->findByPath("A/B/C"), &deep);  // a1 has no B: the next A is tried
    // Paths are not unique: a2 also has the path "A", for which findByPath gives a1.
    EXPECT_EQ(deep.path(), "A/B/C");
    EXPECT_EQ(engine->findByPath("A/X"), nullptr);
    EXPECT_EQ(engine->findByPath(""), nullptr);
}

// What joins an object after it was destroyed and before the frame ends (a component added to
// it, a child made or moved under it) goes with it, and counts as destroyed by the time the
// teardown calls any OnDestroy: the teardown marks it, since Destroy could not.
struct JoinCase {
    std::string name;
    // Destroys "P" (which carries a spy) and makes the spy that joins it afterwards.
    std::function<Spy&(Engine&, GameObject& destroyed, CallLog&)> join;
    CallLog answers;  // what each OnDestroy finds on its object, in the order they run
};

const std::vector<JoinCase> kJoinCases = {
    {"a component added to the destroyed object",
     [](Engine& e, GameObject& p, CallLog& calls) -> Spy& {
         e.Destroy(p);
         return addSpy(p, calls);
     },
     {"P offers none", "P offers none"}},
    {"a child made under the destroyed object",
     [](Engine& e, GameObject& p, CallLog& calls) -> Spy& {
         e.Destroy(p);
         return addSpy(e.createObject("K", &p), calls);
     },
     {"K offers none", "P offers none"}},
    {"an object moved under the destroyed object",
     [](Engine& e, GameObject& p, CallLog& calls) -> Spy& {
         GameObject& m = e.createObject("M");
         Spy& spy = addSpy(m, calls);
         e.Destroy(p);
         m.setParent(&p);
         return spy;
     },
     {"M offers none", "P offers none"}},
};

class JoinsDestroyed : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinsDestroyed, GoesWithItAndIsDestroyedForEveryOnDestroy) {
    CallLog calls;  // outlives the engine, whose teardown still reports
    auto engine = makeQuietEngine();
    GameObject& p = engine->createObject("P");
    Spy& first = addSpy(p, calls);
    engine->frame(0.001);
    Spy& joined = GetParam().join(*engine, p, calls);
    CallLog offered;
    auto askOnDestroy = [&offered](Spy& self, const std::string& hook) {
        if (hook != "OnDestroy") return;
        offered.push_back(self.gameObject().name() + (self.gameObject().GetComponent<Spy>() ? " offers a spy" : " offers none"));
    };
    first.onHook = askOnDestroy;
    joined.onHook = askOnDestroy;
    WeakRef<Spy> joinedRef(&joined);
    engine->frame(0.001);
    EXPECT_FALSE(joinedRef);
    EXPECT_EQ(offered, GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinsDestroyed, ::testing::ValuesIn(kJoinCases), ByCaseName());

}  // namespace
}  // namespace mr::test

namespace mr::test {
namespace {

// The empty body counts too: what matters is that the hook is overridden, not what it does.
struct OnlyUpdates : Behaviour {
    void Update() override {}
};
struct Inherits : OnlyUpdates {};
struct NoFrameHooks : Behaviour {
    void Start() override {}
};

// These checks are made while compiling, so a wrong set of hooks stops the build and does not wait
// for a test run.
TEST(Lifecycle, FrameHooksAreKnownPerTypeIncludingInheritedOverrides) {
    static_assert(frameHooksOf<Spy>() == kAllFrameHooks);
    static_assert(frameHooksOf<OnlyUpdates>() == kUpdateHook);
    static_assert(frameHooksOf<Inherits>() == kUpdateHook);
    static_assert(frameHooksOf<NoFrameHooks>() == 0u);
    SUCCEED();
}

}  // namespace
}  // namespace mr::test

// The engine's object pool hands a destroyed object's memory to the next object of its size: a
// reference to the old one must stay dead, and blocks must go back to where they came from even
// when their object outlives the engine.
namespace mr::test {
namespace {

TEST(ObjectPool, AFreedBlockIsHandedOutAgainAndLargeOnesComeFromTheHeap) {
    ObjectPool& pool = ObjectPool::open();
    void* small = pool.allocate(40);
    void* large = pool.allocate(ObjectPool::kLargestPooled * 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small) % ObjectPool::kAlignment, 0u);
    EXPECT_EQ(pool.blocksOut(), 1u) << "a block beyond the largest size class is the heap's";
    ObjectPool::release(small);
    EXPECT_EQ(pool.blocksOut(), 0u);
    EXPECT_EQ(pool.allocate(33), small) << "a size of the same class takes the block just given back";
    ObjectPool::release(small);
    ObjectPool::release(large);
    pool.close();
}

TEST(ObjectPool, AReferenceToADestroyedObjectNeverReachesTheObjectBuiltInItsMemory) {
    auto e = makeQuietEngine();
    GameObject& first = e->createObject("First");
    Spy& spy = *first.AddComponent<Spy>();
    const WeakRef<GameObject> objectRef(&first);
    const WeakRef<Spy> spyRef(&spy);
    const void* oldObject = &first;
    const void* oldSpy = &spy;
    e->Destroy(first);
    e->frame(0.01);

    GameObject& second = e->createObject("Second");
    Spy& secondSpy = *second.AddComponent<Spy>();
    ASSERT_EQ(static_cast<const void*>(&second), oldObject) << "the pool gives the freed block to the next object";
    ASSERT_EQ(static_cast<const void*>(&secondSpy), oldSpy);
    EXPECT_EQ(objectRef.get(), nullptr);
    EXPECT_EQ(spyRef.get(), nullptr);
    EXPECT_TRUE(WeakRef<GameObject>(&second)) << "the new object has a token of its own";
}

TEST(ObjectPool, ComponentsMadeAnyWayGoBackWhereTheyCameFromEvenAfterTheEngine) {
    std::unique_ptr<Component> outlives;
    {
        auto e = makeQuietEngine();
        CallLog calls;
        ObjectPool& pool = e->objectPool();
        const std::size_t before = pool.blocksOut();
        GameObject& o = e->createObject("Holder");
        addSpy(o, calls);       // from the heap (std::make_unique)
        o.AddComponent<Spy>();  // from the pool
        outlives.reset(new (pool) Spy());
        EXPECT_GT(pool.blocksOut(), before + 2);
        e->Destroy(o);
        e->frame(0.01);
        EXPECT_EQ(pool.blocksOut(), before + 1) << "only the component held outside is still out";
    }
    // The engine is gone: giving the last block back frees the pool (the sanitizers check it).
    outlives.reset();
}

TEST(ObjectPool, ReferencesTakeTheirTokensFromThePoolAndMayOutliveTheEngine) {
    WeakRef<GameObject> objectRef;
    WeakRef<Spy> spyRef;
    {
        auto e = makeQuietEngine();
        ObjectPool& pool = e->objectPool();
        GameObject& o = e->createObject("Watched");
        Spy& spy = *o.AddComponent<Spy>();
        const std::size_t before = pool.blocksOut();
        objectRef.reset(&o);
        spyRef.reset(&spy);
        EXPECT_EQ(pool.blocksOut(), before + 2) << "one token for the object, one for the component";
        e->Destroy(o);
        e->frame(0.01);
        EXPECT_EQ(objectRef.get(), nullptr);
        EXPECT_EQ(spyRef.get(), nullptr);
    }
    // The engine is gone and the tokens' blocks are still held: the pool goes with the last.
    EXPECT_EQ(objectRef.get(), nullptr);
    objectRef.reset();
    spyRef.reset();
}

// Takes a reference to `target` as it goes, as a destructor that drops what it knew might.
class LastLook : public Component {
public:
    ~LastLook() override {
        if (target && sawAlive) *sawAlive = static_cast<bool>(WeakRef<Component>(target));
    }
    Component* target = nullptr;
    bool* sawAlive = nullptr;
};

struct LastLookCase {
    std::string name;
    // Makes the component the destructor looks at; `looker` is the object of LastLook.
    std::function<Component&(Engine&, GameObject& looker)> target;
};

const std::vector<LastLookCase> kLastLookCases = {
    {"on the same object", [](Engine&, GameObject& looker) -> Component& { return *looker.AddComponent<Spy>(); }},
    {"on an object made after it",
     [](Engine& e, GameObject& looker) -> Component& { return *e.createObject("Later", &looker).AddComponent<Spy>(); }},
    {"on its parent",
     [](Engine& e, GameObject& looker) -> Component& {
         GameObject& parent = e.createObject("Parent");
         looker.setParent(&parent, false);
         return *parent.AddComponent<Spy>();
     }},
};

class ReferenceInADestructor : public ::testing::TestWithParam<LastLookCase> {};

// Never asked for a token while alive, the target still reads as gone once its object's end has
// begun: a reference taken then would otherwise outlive the component it names.
TEST_P(ReferenceInADestructor, ToAComponentGoingInTheSameRoundReadsNull) {
    auto e = makeQuietEngine();
    GameObject& looker = e->createObject("Looker");
    LastLook& look = *looker.AddComponent<LastLook>();
    look.target = &GetParam().target(*e, looker);
    bool sawAlive = true;
    look.sawAlive = &sawAlive;
    GameObject* root = &looker;
    while (root->parent()) root = root->parent();
    e->Destroy(*root);
    e->frame(0.01);
    EXPECT_FALSE(sawAlive);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceInADestructor, ::testing::ValuesIn(kLastLookCases), ByCaseName());

}  // namespace
}  // namespace mr::test

// Every module hears of every destroyed component, except one that hears only of what it held:
// that one is told of a component only once some module noted holding it.
namespace mr::test {
namespace {

class Told : public EngineModule {
public:
    explicit Told(bool onlyHeld) {
        if (onlyHeld) hearOnlyOfHeld();
    }
    void hold(Component& c) { noteHeld(c); }
    void componentDestroyed(Component& c) override { told.push_back(&c); }
    std::vector<const Component*> told;
};

TEST(ModuleNotice, AModuleThatHearsOnlyOfWhatItHeldIsToldOfThoseAlone) {
    CallLog calls;
    auto e = makeQuietEngine();
    Told& everything = e->addModule(std::make_unique<Told>(false));
    Told& held = e->addModule(std::make_unique<Told>(true));
    GameObject& o = e->createObject("O");
    Spy& plain = addSpy(o, calls);
    Spy& kept = addSpy(o, calls);
    Spy& alone = addSpy(e->createObject("Alone"), calls);
    held.hold(kept);
    e->Destroy(alone);
    e->frame(0.001);
    EXPECT_EQ(everything.told, (std::vector<const Component*>{&alone}));
    EXPECT_TRUE(held.told.empty());
    e->Destroy(o);
    e->frame(0.001);
    EXPECT_EQ(everything.told, (std::vector<const Component*>{&alone, &plain, &kept}));
    EXPECT_EQ(held.told, (std::vector<const Component*>{&kept}));
}

}  // namespace
}  // namespace mr::test
