#include "game/level/StartFormPicker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/FrameHooks.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/constant.h"
#include "game/forms/PlayerStates.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"
#include "game/track/TriggerPlayer.h"

#include <vector>

namespace mr::game {

void StartFormPicker::describe(TypeBuilder<StartFormPicker>& t) {
    (void)t;
}

namespace {

// The zones of the level's objects, in the order of a walk through its tree, inactive ones too:
// of each object the first zone it holds. A zone is measured by its object's box, so a second one
// on the same object would start where the first does and never come first. Only an object with
// a component that has a trigger hook can hold one: the many that have none are not searched.
void collectZones(const GameObject& o, std::vector<const TriggerPlayer*>& out) {
    for (const auto& c : o.components()) {
        if (c->triggerHooks() & kTriggerStayHook) {
            if (const TriggerPlayer* zone = o.GetComponent<TriggerPlayer>()) out.push_back(zone);
            break;
        }
    }
    for (const GameObject* child : o.children()) collectZones(*child, out);
}

}  // namespace

const TriggerPlayer* StartFormPicker::firstZone(const LevelController& level) {
    const GameObject* start = level.Startposition.get();
    const float from = start ? start->transform().position().z : level.transform().position().z;
    std::vector<const TriggerPlayer*> zones;
    collectZones(level.gameObject(), zones);
    const TriggerPlayer* first = nullptr;
    float firstStart = 0.0f;
    for (const TriggerPlayer* zone : zones) {
        const BoxCollider* box = zone->GetComponent<BoxCollider>();
        if (!box) continue;
        const float zoneStart = zone->transform().position().z + box->center.z -
                                0.5f * box->size.z * zone->transform().lossyScale().z;
        const float zoneEnd = zoneStart + box->size.z * zone->transform().lossyScale().z;
        if (zoneEnd <= from) continue;  // behind the start
        if (!first || zoneStart < firstStart) {
            first = zone;
            firstStart = zoneStart;
        }
    }
    return first;
}

void StartFormPicker::Update() {
    if (done_ || constant::isGame_Start) return;
    GameManager* registry = GameManager::get();
    if (!registry) return;
    LevelController* level = registry->currentlevel.get();
    PlayerController* racer = registry->playerController.get();
    if (!level || !racer) return;
    done_ = true;
    const TriggerPlayer* zone = firstZone(*level);
    if (!zone) return;
    if (const PlayerStates* current = racer->GetCurrent_Player(); current && current->Current_Player == zone->state) return;
    for (std::size_t number = 0; number < racer->totalPlayer.size(); ++number) {
        const PlayerStates* form = racer->totalPlayer[number].get();
        if (form && form->Current_Player == zone->state) {
            racer->SetCurrent_Player(static_cast<int>(number));
            return;
        }
    }
}

}  // namespace mr::game
