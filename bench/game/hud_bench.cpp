// What the race's heads-up display costs per frame on level 1 of the game's own gameplay scene,
// race started, racer at the start: the Update of each HUD component called straight (no frame
// loop, no physics), as the frame's Update pass calls it.
//
// - RaceHud/Frame: every HUD component of the inner panel, nothing on screen changing.
// - FormButtons/Unchanged: the nineteen form buttons alone while their looks stand.
// - FormButtons/Repaint: the same with a colour changed before every call, so that every call
//   paints all nineteen buttons (what a change of form, zone or blink costs).
#include <benchmark/benchmark.h>

#include "bench/game/RaceLevel.h"
#include "engine/core/Engine.h"
#include "game/hud/FormButtons.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"

#include <memory>
#include <vector>

namespace {

struct RacingHud {
    std::unique_ptr<mr::Engine> engine = mr::bench::openLevel1();
    mr::GameObject* panel = nullptr;

    RacingHud() {
        mr::game::GameManager::get()->gameplay->startbtnPressed();
        for (int i = 0; i < 3; ++i) engine->runFrame();
        panel = engine->findByPath("Canvas/InnerPanel");
    }
    // The form buttons, or null with the benchmark marked failed.
    mr::game::FormButtons* buttons(benchmark::State& state) const {
        auto* found = panel ? panel->GetComponent<mr::game::FormButtons>() : nullptr;
        if (!found) state.SkipWithError("no form buttons");
        return found;
    }
};

void RaceHud_Frame(benchmark::State& state) {
    RacingHud hud;
    std::vector<mr::Component*> parts;
    if (hud.panel) {
        for (const auto& c : hud.panel->components()) parts.push_back(c.get());
    }
    if (parts.empty()) {
        state.SkipWithError("no race HUD");
        return;
    }
    for (auto _ : state) {
        for (mr::Component* c : parts) c->Update();
    }
}

void FormButtons_Unchanged(benchmark::State& state) {
    RacingHud hud;
    mr::game::FormButtons* buttons = hud.buttons(state);
    if (!buttons) return;
    for (auto _ : state) buttons->Update();
}

void FormButtons_Repaint(benchmark::State& state) {
    RacingHud hud;
    mr::game::FormButtons* buttons = hud.buttons(state);
    if (!buttons) return;
    const mr::Color idle = buttons->idleColor;
    const mr::Color other{idle.r, idle.g, idle.b, idle.a * 0.5f};
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        buttons->idleColor = flip ? other : idle;
        buttons->Update();
    }
}

}  // namespace

BENCHMARK(RaceHud_Frame)->Name("RaceHud/Frame")->Unit(benchmark::kNanosecond);
BENCHMARK(FormButtons_Unchanged)->Name("FormButtons/Unchanged")->Unit(benchmark::kNanosecond);
BENCHMARK(FormButtons_Repaint)->Name("FormButtons/Repaint")->Unit(benchmark::kNanosecond);
