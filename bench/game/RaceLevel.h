#pragma once
// Level 1 of the game's own gameplay scene, raced by the autoplay bot, and the same level's
// physics alone: Bullet stepping the world the engine builds for the level (its static boxes and
// the racer's sphere, set up as the engine sets them up) at the game's fixed step, with the
// forward velocities and the downward pushes the game gave the racer.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mr {
class Engine;
}

namespace mr::bench {

// An engine with the game's components and build list, and no scene loaded yet.
std::unique_ptr<Engine> gameEngine();
// The same with the gameplay scene open on level 1, the racer placed at the start and the race
// not yet started.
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
    // With `triggers`, the level's trigger volumes join the world as objects without contact
    // response, so that step() can tell when the racer is inside one; without, the world holds
    // exactly what the engine's dynamics world holds.
    PhysicsFloor(Engine& openLevel, bool triggers);
    ~PhysicsFloor();
    PhysicsFloor(const PhysicsFloor&) = delete;
    PhysicsFloor& operator=(const PhysicsFloor&) = delete;

    // Puts the sphere back at the start, at rest.
    void reset();
    // One fixed step with this forward velocity, pushed down first if `push` (as the demanded
    // form pushes the racer inside a zone). Returns the trigger overlaps found before the step.
    int step(float forwardVelocity, bool push);
    // The same, pushed down when the racer touches a trigger volume (as the world with
    // `triggers` finds it before the step); returns whether it was pushed.
    bool stepPushedInTriggers(float forwardVelocity);

private:
    struct World;
    std::unique_ptr<World> world_;
};

}  // namespace mr::bench
