#pragma once
// The race's heads-up display of where the player is: the level's number and a bar that fills
// from the level's start to its Finish as the racer moves along the track.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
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
    // The level's signs, gathered when it starts, each with where it stands and where its zone
    // starts as last read. They are read again only when the sign's transform has moved or its
    // distance changed since, and looked up through their references only when the engine's
    // structure count says something was destroyed: a race reads no sign's pose frame by frame.
    struct SeenSign {
        WeakRef<const ZoneSign> ref;
        const ZoneSign* sign = nullptr;             // what ref named when the structure count last stood
        const Transform* pose = nullptr;            // the sign's, while `sign` is set
        std::uint64_t changes = ~std::uint64_t{0};  // its transform's change count when read
        float distance = 0.0f;
        float z = 0.0f;          // the sign's world z
        float zoneStart = 0.0f;  // ZoneSign::zoneStart() then
    };
    std::vector<SeenSign> signs_;
    // signs_ by zone start as last read, the first gathered first of equal starts; made again
    // after a reading changes. Not used while a start is not a number (startsOrdered_ false).
    std::vector<std::uint32_t> byStart_;
    bool byStartStale_ = true;
    bool startsOrdered_ = false;
    // How many of byStart_ start behind the racer, as last found.
    std::size_t passed_ = 0;
    std::uint64_t signsStructure_ = ~std::uint64_t{0};  // the structure count the pointers hold for
    const ZoneSign* shownSign_ = nullptr;  // what the sign line says now (only compared)
    // Never a reading: the first one after a level starts is always shown (the box too).
    static constexpr int kNothingShown = -1000000;
    int shownMetres_ = kNothingShown;
    WeakRef<const PlayerController> racer_;  // the racer the offset below belongs to
    float frontOffset_ = 0.0f;  // from the racer's centre to its front, along the track

    void readNextSign(float racerZ);
    void orderByStart();
};

// The z of the first object tagged "Finish" under `root`, if there is one.
bool findFinishZ(const GameObject& root, float& z);

}  // namespace mr::game
