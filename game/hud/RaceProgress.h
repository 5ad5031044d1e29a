#pragma once
// The race's heads-up display of where the player is: the level's number and a bar that fills
// from the level's start to its Finish as the racer moves along the track.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace mr::game {

class LevelController;
class PlayerController;
class ZoneSign;

class RaceProgress : public Behaviour {
public:
    static void describe(TypeBuilder<RaceProgress>& t);

    WeakRef<Text> levelText;  // "Level 2"
    WeakRef<Image> bar;       // filled horizontally by the share of the track behind the racer
    // Reads the next roadside sign aloud once it is in sight: "Next: Boat in 40 m", counted from
    // the racer's front. Its object's Image (the line's box) shows only while there is a line.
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
    // Never a reading: the first one after a level starts is always shown (the box too).
    static constexpr int kNothingShown = -1000000;
    int shownMetres_ = kNothingShown;
    WeakRef<const PlayerController> racer_;  // the racer the offset below belongs to
    float frontOffset_ = 0.0f;  // from the racer's centre to its front, along the track

    void readNextSign(float racerZ);
};

// The z of the first object tagged "Finish" under `root`, if there is one.
bool findFinishZ(const GameObject& root, float& z);

}  // namespace mr::game
