/*
 * Start picks the pieces once and keeps each one's resting height; Update waits until the zone
 * reports passed() and the racer is near enough, then stamps openedAt_. From then on only the
 * clock drives the sinking, so leaving the zone, which clears passed(), doesn't halt it.
 */
#include "game/track/OpeningBlocker.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/track/TriggerPlayer.h"

#include <algorithm>
#include <cmath>

namespace mr::game {

void OpeningBlocker::describe(TypeBuilder<OpeningBlocker>& t) {
    t.field("laneHalfWidth", &OpeningBlocker::laneHalfWidth)
        .field("standsAbove", &OpeningBlocker::standsAbove)
        .field("sinkDepth", &OpeningBlocker::sinkDepth)
        .field("openTime", &OpeningBlocker::openTime)
        .field("openAhead", &OpeningBlocker::openAhead);
}

void OpeningBlocker::Start() {
    zone_.reset(GetComponent<TriggerPlayer>());
    const glm::vec3 centre = transform().position();
    float floorY = centre.y;
    // A box centred at y 2 with height 4 and scale 1 puts the floor at 0; without a box, the
    // centre's own height serves.
    if (const BoxCollider* box = GetComponent<BoxCollider>()) floorY -= box->size.y * transform().lossyScale().y / 2.0f;
    std::vector<MeshRenderer*> meshes;
    gameObject().GetComponentsInChildren(meshes, true);
    pieces_.clear();
    nearFaceZ_ = centre.z;
    bool first = true;
    for (const MeshRenderer* mesh : meshes) {
        const Transform& t = mesh->transform();
        const glm::vec3 p = t.position();
        const glm::vec3 half = glm::abs(t.lossyScale()) / 2.0f;
        // The nearer edge counts, not the middle: a piece 4 m wide centred 4.5 m out reaches in to
        // 2.5 m, inside the default 3.
        const bool inLane = std::abs(p.x - centre.x) - half.x < laneHalfWidth;
        const bool standing = p.y + half.y > floorY + standsAbove;
        if (!inLane || !standing) continue;
        pieces_.push_back({WeakRef<GameObject>(&mesh->gameObject()), p.y});
        nearFaceZ_ = first ? p.z - half.z : std::min(nearFaceZ_, p.z - half.z);
        first = false;
    }
}

void OpeningBlocker::Update() {
    if (done_) return;
    const TriggerPlayer* zone = zone_.get();
    if (!opened()) {
        if (!zone || !zone->passed()) return;
        GameManager* registry = GameManager::get();
        const PlayerController* racer = registry ? registry->playerController.get() : nullptr;
        // With a near face at z 100 and the default openAhead, the sinking starts at z 85.
        if (!racer || racer->transform().position().z < nearFaceZ_ - openAhead) return;
        openedAt_ = engine().time().time();
    }
    const float share = openTime > 0.0f
                            ? std::clamp(static_cast<float>((engine().time().time() - openedAt_) / openTime), 0.0f, 1.0f)
                            : 1.0f;
    // Eases in: the blocker gives at the first touch and then drops away.
    const float sunk = sinkDepth * share * share;
    for (const Piece& piece : pieces_) {
        if (GameObject* o = piece.object.get()) {
            glm::vec3 p = o->transform().position();
            // Measured from the resting height, so frames don't add up: half-way through, the
            // default depth gives 4.6 * 0.25 = 1.15 m.
            p.y = piece.baseY - sunk;
            o->transform().setPosition(p);
        }
    }
    done_ = share >= 1.0f;
}

}  // namespace mr::game
