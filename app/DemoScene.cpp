#include "app/DemoScene.h"

#include "engine/core/Engine.h"

#include <cstdio>

namespace mr {

namespace {

// Turns its object a little every frame and reports each full turn.
class DemoSpinner : public Behaviour {
public:
    static void describe(TypeBuilder<DemoSpinner>& t) { t.handler("Report", &DemoSpinner::Report); }

    float degreesPerSecond = 180.0f;

    void Start() override {
        log().info("demo: spinner started on " + gameObject().name());
        Invoke("Report", 1.0f);
        StartCoroutine(countdown());
    }
    void Update() override {
        transform().Rotate({0.0f, degreesPerSecond * engine().time().deltaTime(), 0.0f});
    }
    void Report() {
        log().info("demo: heading " + std::to_string(static_cast<int>(transform().eulerAngles().y)) + " degrees after " +
                   std::to_string(engine().time().time()) + " s");
    }

private:
    Routine countdown() {
        for (int i = 3; i > 0; --i) {
            log().info("demo: next scene in " + std::to_string(i));
            co_await WaitForSeconds{0.5f};
        }
        engine().scenes().LoadScene("DemoFinish");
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
    engine.scenes().setBuildList({
        {"DemoSpin",
         [](Engine& e) {
             GameObject& spinner = e.createObject("Spinner");
             spinner.AddComponent<DemoSpinner>();
             return true;
         }},
        {"DemoFinish",
         [](Engine& e) {
             e.createObject("Finish").AddComponent<DemoFinish>();
             return true;
         }},
    });
}

}  // namespace mr
