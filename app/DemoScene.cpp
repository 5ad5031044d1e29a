/*
 * Two behaviours and their registration, enough to carry a run from one scene to the next and then
 * to quit. On Start the spinner sets two timers going side by side, a delayed Report and a
 * coroutine that walks the countdown words and then loads nextScene, while Update keeps turning
 * the object. The finish behaviour asks the engine to quit as soon as it starts.
 */
#include "app/DemoScene.h"

#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace mr {

namespace {

// Turns its object every frame, reports its heading after a second and counts down to the next
// scene.
class DemoSpinner : public Behaviour {
public:
    static void describe(TypeBuilder<DemoSpinner>& t) {
        t.field("degreesPerSecond", &DemoSpinner::degreesPerSecond)
            .field("countdown", &DemoSpinner::countdown)
            .field("countdownStep", &DemoSpinner::countdownStep)
            .field("nextScene", &DemoSpinner::nextScene)
            .field("banner", &DemoSpinner::banner)
            .handler("Report", &DemoSpinner::Report)
            .handler("SetSpeed", &DemoSpinner::SetSpeed);
    }

    float degreesPerSecond = 180.0f;
    std::vector<std::string> countdown{"3", "2", "1"};
    float countdownStep = 0.5f;
    std::string nextScene = "DemoFinish";
    WeakRef<GameObject> banner;  // shown while the spinner runs

    void Start() override {
        log().info("demo: spinner started on " + gameObject().name());
        if (GameObject* b = banner.get()) b->SetActive(true);
        // With the default fields the countdown lasts 3 x 0.5 = 1.5 s, so the report at 1 s comes
        // before the scene change.
        Invoke("Report", 1.0f);
        StartCoroutine(runCountdown());
    }
    // Scaling by deltaTime keeps the speed independent of the frame length: at 180 degrees per
    // second a frame of 1/60 s turns 3 degrees.
    void Update() override { transform().Rotate({0.0f, degreesPerSecond * engine().time().deltaTime(), 0.0f}); }
    void Report() {
        log().info("demo: heading " + std::to_string(static_cast<int>(transform().eulerAngles().y)) + " degrees after " +
                   std::to_string(engine().time().time()) + " s");
    }
    void SetSpeed(float degrees) {
        degreesPerSecond = degrees;
        log().info("demo: speed set to " + std::to_string(static_cast<int>(degrees)) + " degrees per second");
    }

private:
    Routine runCountdown() {
        for (const std::string& word : countdown) {
            log().info("demo: next scene in " + word);
            co_await WaitForSeconds{countdownStep};
        }
        // An empty nextScene ends the countdown and stays in the scene; an empty countdown gets
        // here without any wait.
        if (!nextScene.empty()) engine().scenes().LoadScene(nextScene);
    }
};

// Says goodbye and asks the app to quit.
class DemoFinish : public Behaviour {
public:
    static void describe(TypeBuilder<DemoFinish>&) {}
    void Start() override {
        log().info("demo: scene '" + engine().scenes().GetActiveScene().name + "' reached at frame " +
                   std::to_string(engine().time().frameCount()));
        engine().Quit();
    }
};

}  // namespace

void installDemo(Engine& engine) {
    engine.types().add<DemoSpinner>("DemoSpinner");
    engine.types().add<DemoFinish>("DemoFinish");
}

}  // namespace mr
