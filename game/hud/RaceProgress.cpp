#include "game/hud/RaceProgress.h"

#include "engine/core/Engine.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/player/PlayerController.h"
#include "game/track/ZoneSign.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace mr::game {

using namespace std::string_view_literals;

// Searches depth first, parents before children. `z` is left untouched when nothing is found, and
// Update relies on that for its fallback.
bool findFinishZ(const GameObject& root, float& z) {
    if (root.CompareTag("Finish")) {
        z = root.transform().position().z;
        return true;
    }
    for (const GameObject* child : root.children()) {
        if (findFinishZ(*child, z)) return true;
    }
    return false;
}

void RaceProgress::describe(TypeBuilder<RaceProgress>& t) {
    t.field("levelText", &RaceProgress::levelText)
        .field("bar", &RaceProgress::bar)
        .field("nextSign", &RaceProgress::nextSign)
        .field("sightDistance", &RaceProgress::sightDistance);
}

void RaceProgress::Awake() {
    // Room for the longest line up front: reading signs takes nothing from the heap mid-race.
    if (Text* text = nextSign.get()) text->text.reserve(64);
}

void RaceProgress::readNextSign(float racerZ) {
    Text* text = nextSign.get();
    if (!text) return;
    // Nothing was destroyed since the pointers were taken (that moves the structure count), so
    // a sign named then is alive now.
    const std::uint64_t structure = engine().structureCount();
    if (structure != signsStructure_) {
        signsStructure_ = structure;
        for (SeenSign& seen : signs_) {
            seen.sign = seen.ref.get();
            seen.pose = seen.sign ? &seen.sign->transform() : nullptr;
        }
    }
    for (SeenSign& seen : signs_) {
        const ZoneSign* sign = seen.sign;
        if (!sign) continue;
        if (seen.pose->changeCount() != seen.changes || !(sign->distance == seen.distance)) {
            seen.z = seen.pose->position().z;
            seen.zoneStart = sign->zoneStart();
            seen.changes = seen.pose->changeCount();
            seen.distance = sign->distance;
            byStartStale_ = true;
        }
    }
    if (byStartStale_) orderByStart();
    // The nearest zone ahead whose sign the racer has seen: in order of zone start, the first
    // ahead and in sight (of equal starts, the first gathered).
    const SeenSign* next = nullptr;
    const auto ahead = [&](const SeenSign& seen) { return seen.sign && !(seen.zoneStart < racerZ) && !(seen.z > racerZ + sightDistance); };
    if (startsOrdered_) {
        // The zones that start behind the racer are the front of the order: the search starts
        // past them, where the last frame's did, moved to this frame's racer.
        const auto behind = [&](std::uint32_t i) { return signs_[i].zoneStart < racerZ; };
        while (passed_ < byStart_.size() && behind(byStart_[passed_])) ++passed_;
        while (passed_ > 0 && !behind(byStart_[passed_ - 1])) --passed_;
        for (std::size_t k = passed_; k < byStart_.size(); ++k) {
            if (ahead(signs_[byStart_[k]])) {
                next = &signs_[byStart_[k]];
                break;
            }
        }
    } else {
        // A start that is not a number has no place in an order: every sign is looked at.
        for (const SeenSign& seen : signs_) {
            if (ahead(seen) && (!next || seen.zoneStart < next->zoneStart)) next = &seen;
        }
    }
    const ZoneSign* announced = next ? next->sign : nullptr;
    // Metres left for the racer's front: at "0 m" it reaches the zone, the moment to switch.
    const int metres = next ? static_cast<int>(std::lround(next->zoneStart - (racerZ + frontOffset_))) : -1;
    if (announced == shownSign_ && metres == shownMetres_) return;
    shownSign_ = announced;
    shownMetres_ = metres;
    text->text.clear();
    // An empty box says nothing: it goes with its line after the last sign.
    if (Image* box = text->gameObject().GetComponent<Image>()) box->setEnabled(announced != nullptr);
    if (!announced) return;
    const ZoneSign* sign = announced;
    std::array<char, 16> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), metres);
    text->text.append("Next: "sv);
    text->text.append(displayName(sign->form));
    text->text.append(" in "sv);
    text->text.append(digits.data(), written.ptr);
    text->text.append(" m"sv);
    if (sign->stops) text->text.append(", others stop"sv);
    if (sign->gapAfter > 0.0f) text->text.append(", gap after"sv);
}

void RaceProgress::orderByStart() {
    byStartStale_ = false;
    passed_ = 0;
    startsOrdered_ = std::none_of(signs_.begin(), signs_.end(), [](const SeenSign& seen) { return std::isnan(seen.zoneStart); });
    byStart_.resize(signs_.size());
    for (std::size_t i = 0; i < byStart_.size(); ++i) byStart_[i] = static_cast<std::uint32_t>(i);
    if (!startsOrdered_) return;
    // An insertion sort: stable, and a level's few signs need no buffer from the heap for it.
    for (std::size_t i = 1; i < byStart_.size(); ++i) {
        const std::uint32_t moving = byStart_[i];
        std::size_t j = i;
        for (; j > 0 && signs_[moving].zoneStart < signs_[byStart_[j - 1]].zoneStart; --j) byStart_[j] = byStart_[j - 1];
        byStart_[j] = moving;
    }
}

void RaceProgress::Update() {
    GameManager* registry = GameManager::get();
    const LevelController* level = registry ? registry->currentlevel.get() : nullptr;
    const PlayerController* pc = registry ? registry->playerController.get() : nullptr;
    if (level != level_.get()) {
        level_.reset(level);
        progress_ = 0.0f;
        // The start position moves with every checkpoint; the track's start is where it was first.
        const GameObject* start = level ? level->Startposition.get() : nullptr;
        startZ_ = start ? start->transform().position().z : 0.0f;
        finishZ_ = startZ_;
        if (level) findFinishZ(level->gameObject(), finishZ_);
        signs_.clear();
        shownSign_ = nullptr;
        shownMetres_ = kNothingShown;
        for (const ZoneSign* sign : engine().FindObjectsOfType<ZoneSign>())
            signs_.push_back({WeakRef<const ZoneSign>(sign), sign, &sign->transform()});
        byStartStale_ = true;
        signsStructure_ = engine().structureCount();
    }
    if (pc != racer_.get()) {
        racer_.reset(pc);
        frontOffset_ = 0.0f;
        if (const SphereCollider* body = pc ? pc->GetComponent<SphereCollider>() : nullptr) frontOffset_ = body->radius;
    }
    if (level && pc && finishZ_ > startZ_) {
        const float z = pc->transform().position().z;
        progress_ = std::clamp((z - startZ_) / (finishZ_ - startZ_), 0.0f, 1.0f);
        readNextSign(z);
    }
    if (Image* image = bar.get()) image->setFillAmount(progress_);
    const GamePlay* gameplay = registry ? registry->gameplay.get() : nullptr;
    const int levelNo = gameplay ? gameplay->levelNo : 1;
    if (Text* text = levelText.get(); text && levelNo != shownLevel_) {
        shownLevel_ = levelNo;
        text->setText("Level " + std::to_string(levelNo));
    }
}

}  // namespace mr::game
