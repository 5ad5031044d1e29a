#pragma once
// The keyboard's and the window's share in running a race: Escape pauses and resumes as the
// pause and resume buttons do, and losing the window's focus during a race pauses it (nobody is
// watching the track any more). Keys come through the engine's input, so the window and the
// automation driver reach the same code.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr::game {

class GamePlay;

class RaceControls : public Behaviour {
public:
    static void describe(TypeBuilder<RaceControls>& t);

    WeakRef<GamePlay> gameplay;

    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

    // A race runs and has not ended (whether paused or not).
    bool racing() const;
    bool paused() const;
};

}  // namespace mr::game
