#pragma once
// The race's heads-up display of where the player is: the level's number and a bar that fills
// from the level's start to its Finish as the racer moves along the track.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace mr::game {

class LevelController;
class ZoneSign;

class RaceProgress : public Behaviour {
public:
    static void describe(TypeBuilder<RaceProgress>& t);

    WeakRef<Text> levelText;  // "Level 2"
    WeakRef<Image> bar;       // filled horizontally by the share of the track behind the racer
    // Reads the next roadside sign aloud once it is in sight: "Next: Boat in 40 m".
    WeakRef<Text> nextSign;
    float sightDistance = 120.0f;  // metres ahead in which a sign counts as seen

    void Awake() override;
    void Update() override;

    // Share of the way from start to Finish, 0..1; 0 while no level runs.
    float progress() const { return progress_; }

private:
    WeakRef<const LevelController> level_;  // the level the start and finish below belong to
    float startZ_ = 0.0f;
    float finishZ_ = 0.0f;
    float progress_ = 0.0f;
    int shownLevel_ = -1;
    std::vector<WeakRef<const ZoneSign>> signs_;  // the level's signs, gathered when it starts
    const ZoneSign* shownSign_ = nullptr;  // what the sign line says now (only compared)
    int shownMetres_ = -1;

    void readNextSign(float racerZ);
};

// The z of the first object tagged "Finish" under `root`, if there is one.
bool findFinishZ(const GameObject& root, float& z);

}  // namespace mr::game
