#pragma once
// The phases of a frame, in the order Engine::frame runs them, and which modules run in each and
// in what order. Engine::frame runs this order and nothing else decides it: installing a
// module only hands it to the engine. docs/architecture.md shows the same table, and a test
// holds the two together.
#include <cstddef>
#include <string_view>
#include <vector>

namespace mr {

enum class FramePhase {
    MainThreadQueue,   // work other threads posted
    Starts,            // Start of what was enabled before the frame
    FixedSteps,        // per fixed step: FixedUpdate, then the modules' fixedStep (physics, triggers)
    Input,             // the modules' beforeUpdate: input and clicks
    StartsOfEnabled,   // Start of what was enabled since
    Update,
    DelayedCalls,      // Invoke
    Routines,          // timed routines
    AfterRoutines,     // the modules' afterRoutines: tweens, animators, audio
    LateUpdate,
    Destruction,       // Destroy takes effect
    SceneChanges,      // LoadScene and finished LoadSceneAsync take effect
    EndOfFrame,        // the modules' endFrame
};
inline constexpr std::size_t kFramePhaseCount = static_cast<std::size_t>(FramePhase::EndOfFrame) + 1;

struct FrameStep {
    FramePhase phase;
    std::string_view name;                  // as docs/architecture.md names it
    std::vector<std::string_view> modules;  // EngineModule::name() of the modules it runs, in order
};

// The frame, phase by phase. A module the table does not name runs after the named ones in every
// phase that calls modules, in the order it was added.
const std::vector<FrameStep>& frameTable();

}  // namespace mr
