#pragma once
// Level 1 of the game's own gameplay scene, raced by the autoplay bot, and the same level's
// physics alone: a bare Bullet world with the level's static boxes, its trigger volumes and the
// racer's sphere, stepped at the game's fixed step with the forward velocities the game gave it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::bench {

// An engine with the game's content and build list and the gameplay scene open on level 1, the
// racer placed at the start and the race not yet started.
std::unique_ptr<Engine> openLevel1();

struct RaceRecord {
    double gameSeconds = 0.0;  // from the start press to the end
    std::int64_t frames = 0;
    bool won = false;
    std::vector<float> forwardVelocity;  // per physics step, when recorded
};

// Runs frames until the open level has placed its racer at the start.
void waitForRacer(Engine& engine);
// Presses restart after a race and waits until the same level has opened again, racer placed.
void restartLevel(Engine& engine);

// Races the open level to its end with the bot. `afterFrame` (if any) runs after every frame of
// the race. With `record`, the forward velocity of every physics step is kept.
RaceRecord race(Engine& engine, const std::function<void()>& afterFrame = {}, bool record = false);

// The physics of the open level alone.
class PhysicsFloor {
public:
    explicit PhysicsFloor(Engine& openLevel);
    ~PhysicsFloor();
    PhysicsFloor(const PhysicsFloor&) = delete;
    PhysicsFloor& operator=(const PhysicsFloor&) = delete;

    // Puts the sphere back at the start, at rest.
    void reset();
    // One fixed step with this forward velocity; inside a trigger the racer is pushed down as
    // the demanded form pushes it. Returns the trigger overlaps found after the step.
    int step(float forwardVelocity);

private:
    struct World;
    std::unique_ptr<World> world_;
};

}  // namespace mr::bench
