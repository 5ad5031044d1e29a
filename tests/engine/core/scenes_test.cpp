// Scene build list, loads at the end of the frame, asynchronous loads, persistent objects.
#include "tests/support/Spy.h"

#include "engine/run/HeadlessRunner.h"

#include <gtest/gtest.h>

namespace mr::test {
namespace {

// Every test starts in "Splash", with a build list of three working scenes and one that fails.
// `calls` collects what the Spies report and `loaded` the names of the scenes loaded, in order.
class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = makeQuietEngine();
        // Builds an entry whose loader makes one object, such as "MenuRoot", with a Spy on it. The
        // loader runs long after `SetUp` has returned, so it holds its own copy of the name;
        // `this` stays valid because the fixture outlives its engine.
        auto scene = [this](std::string name) {
            return SceneEntry{name, [this, name](Engine& e) {
                                  addSpy(e.createObject(name + "Root"), calls);
                                  return true;
                              }};
        };
        // The position in the list is the build index: Splash 0, Menu 1, Game 2, Broken 3.
        // "Broken" creates an object before it returns false, so a test can see whether a
        // half-built scene is cleared away.
        engine->scenes().setBuildList({scene("Splash"), scene("Menu"), scene("Game"),
                                       {"Broken", [](Engine& e) {
                                            e.createObject("Half");
                                            e.log().error("Broken: bad data");
                                            return false;
                                        }}});
        // Added before the first load, so `loaded` begins with "Splash" in every test.
        engine->scenes().addSceneLoaded([this](const Scene& s) { loaded.push_back(s.name); });
        ASSERT_TRUE(engine->loadSceneNow(0));
    }
    CallLog calls;  // declared first: the engine's teardown still reports into them
    std::vector<std::string> loaded;
    std::unique_ptr<Engine> engine;
};

TEST_F(ScenesTest, LoadTakesEffectAtTheEndOfTheFrame) {
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Splash");
    CallLog* log = &calls;
    // Splash makes a single Spy, so the search by type can only find the one on SplashRoot.
    Spy* root = engine->FindObjectOfType<Spy>();
    root->onHook = [log](Spy& self, const std::string& hook) {
        if (hook == "Update") {
            self.engine().scenes().LoadScene("Game");
            log->push_back("requested");
        }
    };
    // Drops the Awake and OnEnable of the load in `SetUp`, so the log begins with this frame.
    calls.clear();
    engine->frame(0.001);
    // "requested" comes before OnDisable: asking for a scene in Update tears nothing down yet. At
    // the end of the frame the old scene is disabled and destroyed before the new one wakes.
    // GameRoot has no Start here, as that waits for its first frame.
    EXPECT_EQ(withoutFrameHooks(calls), (CallLog{"SplashRoot.Start", "requested", "SplashRoot.OnDisable",
                                                 "SplashRoot.OnDestroy", "GameRoot.Awake", "GameRoot.OnEnable"}));
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Game");
    EXPECT_EQ(engine->scenes().GetActiveScene().buildIndex, 2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Splash", "Game"}));
    EXPECT_EQ(engine->findByPath("SplashRoot"), nullptr);
}

TEST_F(ScenesTest, AsyncLoadCompletesInALaterFrame) {
    auto op = engine->scenes().LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // The first frame after the request leaves the old scene active; the second one completes the
    // operation and switches.
    engine->frame(0.01);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Splash");
    engine->frame(0.01);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Menu");
}

TEST_F(ScenesTest, AsyncLoadWaitsWhileActivationIsHeld) {
    auto op = engine->scenes().LoadSceneAsync("Menu");
    op->allowSceneActivation = false;
    HeadlessRunner(*engine).step(5);
    // A held load stops at 0.9 however many frames pass; only activation is left, and `isDone`
    // comes with that.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Splash");
    op->allowSceneActivation = true;
    engine->frame(0.01);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Menu");
}

TEST_F(ScenesTest, RequestsMadeAcrossFramesCompleteInTheOrderTheyWereMade) {
    auto menu = engine->scenes().LoadSceneAsync("Menu");
    auto game = engine->scenes().LoadSceneAsync("Game");
    engine->frame(0.01);
    EXPECT_FALSE(menu->isDone());
    EXPECT_FALSE(game->isDone());
    // A plain load would be due at the end of this very frame, the same one in which the two
    // asynchronous loads become ready. It still has to queue behind them.
    engine->scenes().LoadScene("Splash");
    engine->frame(0.01);
    EXPECT_TRUE(menu->isDone());
    EXPECT_TRUE(game->isDone());
    // The first "Splash" is the load in `SetUp`. Menu and Game are really loaded on the way, not
    // skipped in favour of the last request.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Splash", "Menu", "Game", "Splash"}));
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Splash") << "the last request decides";
}

TEST_F(ScenesTest, AHeldLoadHoldsBackTheRequestsMadeAfterIt) {
    auto menu = engine->scenes().LoadSceneAsync("Menu");
    menu->allowSceneActivation = false;
    engine->frame(0.01);
    // This load isn't held itself, but it was asked for after Menu, so three frames pass without
    // it taking effect.
    engine->scenes().LoadScene("Game");
    HeadlessRunner(*engine).step(3);
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Splash");
    EXPECT_FLOAT_EQ(menu->progress(), 0.9f);
    menu->allowSceneActivation = true;
    // Releasing Menu lets both waiting loads through in one frame, Menu first.
    engine->frame(0.01);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Splash", "Menu", "Game"}));
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Game");
}

TEST_F(ScenesTest, PersistentObjectsSurviveLoads) {
    GameObject& keeper = engine->createObject("Keeper");
    engine->createObject("Child", &keeper);
    // Only the parent is marked; its child has to survive along with it.
    engine->DontDestroyOnLoad(keeper);
    engine->scenes().LoadScene(1);
    engine->frame(0.01);
    // The second load shows that the mark outlasts the first one, and that MenuRoot, which has no
    // mark, goes.
    engine->scenes().LoadScene(2);
    engine->frame(0.01);
    EXPECT_NE(engine->findByPath("Keeper/Child"), nullptr);
    EXPECT_EQ(engine->findByPath("MenuRoot"), nullptr);
    EXPECT_NE(engine->findByPath("GameRoot"), nullptr);
}

TEST_F(ScenesTest, UnknownOrBrokenScenesLeaveTheCurrentOne) {
    // The list ends at index 3, so 9 is refused at the call itself, as is an unknown name. The
    // asynchronous form answers with a null operation.
    EXPECT_FALSE(engine->scenes().LoadScene(9));
    EXPECT_FALSE(engine->scenes().LoadScene("Nowhere"));
    EXPECT_EQ(engine->scenes().LoadSceneAsync(-1), nullptr);
    // This name is in the list, so the failure appears only when the loader returns false at the
    // end of the frame. SplashRoot must still be there then, and the "Half" object made before the
    // failure must not.
    engine->scenes().LoadScene("Broken");
    engine->frame(0.01);
    EXPECT_EQ(engine->scenes().GetActiveScene().name, "Splash");
    EXPECT_NE(engine->findByPath("SplashRoot"), nullptr);
    EXPECT_EQ(engine->findByPath("Half"), nullptr);
    EXPECT_TRUE(engine->log().contains("'Broken' could not be loaded"));
}

TEST_F(ScenesTest, ReloadingTheSameSceneMakesFreshObjects) {
    // Name and build index are the same before and after a reload, so only the handle can tell the
    // two loads apart.
    const int before = engine->scenes().GetActiveScene().handle;
    engine->scenes().LoadScene(0);
    calls.clear();
    engine->frame(0.01);
    EXPECT_NE(engine->scenes().GetActiveScene().handle, before);
    // The old SplashRoot still gets its Start, since this is its first frame, and is destroyed
    // before the new one wakes under the same name.
    EXPECT_EQ(withoutFrameHooks(calls), (CallLog{"SplashRoot.Start", "SplashRoot.OnDisable", "SplashRoot.OnDestroy", "SplashRoot.Awake",
                                                 "SplashRoot.OnEnable"}));
}

}  // namespace
}  // namespace mr::test
