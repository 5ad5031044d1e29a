#include "game/hud/WrongFormCue.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/TriggerPlayer.h"
#include "game/track/ZoneSign.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/AvailableState.h"
#include "game/hud/FormButtons.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mr::game {

namespace {
constexpr std::size_t kCueCapacity = 64;
constexpr std::size_t kZonesCapacity = 64;  // more zones than a level has: the tally never allocates mid-race
}  // namespace

void WrongFormCue::describe(TypeBuilder<WrongFormCue>& t) {
    t.field("hint", &WrongFormCue::hint).field("sound", &WrongFormCue::sound);
}

void WrongFormCue::Awake() {
    // Room for the longest line up front, so showing the hint takes nothing from the heap during
    // a race.
    line_.reserve(kCueCapacity);
    heldBack_.reserve(kZonesCapacity);
    if (Text* text = hint.get()) text->text.reserve(kCueCapacity);
}

void WrongFormCue::Start() {
    gapSigns_.clear();
    for (const ZoneSign* sign : engine().FindObjectsOfType<ZoneSign>()) {
        if (sign->gapAfter > 0.0f) gapSigns_.emplace_back(sign);
    }
}

bool WrongFormCue::endsAtGap(const TriggerPlayer* zone) const {
    const BoxCollider* box = zone ? zone->GetComponent<BoxCollider>() : nullptr;
    if (!box) return false;
    const float from = zone->transform().position().z + box->center.z - box->size.z * zone->transform().lossyScale().z / 2.0f;
    for (const WeakRef<const ZoneSign>& ref : gapSigns_) {
        if (const ZoneSign* sign = ref.get(); sign && std::abs(sign->zoneStart() - from) < 0.5f) return true;
    }
    return false;
}

// Clearing showing_ means that a cue still due after enabling again counts and sounds as a new
// one.
void WrongFormCue::OnDisable() {
    showing_ = false;
    if (Text* text = hint.get()) text->gameObject().SetActive(false);
}

void WrongFormCue::tally(const ZoneCall& call, bool wrong) {
    if (!wrong || !call.zone) {
        holding_ = nullptr;
        return;
    }
    const double now = engine().time().time();
    if (call.zone != holding_) {
        holding_ = call.zone;
        holdingSince_ = now;
        return;
    }
    if (now - holdingSince_ < kFeltAfter) return;
    if (std::find(heldBack_.begin(), heldBack_.end(), call.zone) == heldBack_.end()) heldBack_.push_back(call.zone);
}

void WrongFormCue::Update() {
    GameManager* registry = GameManager::get();
    const PlayerController* pc = registry ? registry->playerController.get() : nullptr;
    const ZoneCall call = pc ? pc->lastZoneCall() : ZoneCall{};
    const bool wrong = call.verdict == ZoneVerdict::Slower || call.verdict == ZoneVerdict::Stopped;
    tally(call, wrong);
    if (wrong && !showing_) {
        if (AudioSource* source = sound.get(); source && source->clip) source->PlayOneShot(source->clip);
    }
    showing_ = wrong;
    Text* text = hint.get();
    if (!text) return;
    const int number = wrong ? formNumberOf(*pc, static_cast<int>(call.demanded)) : -1;
    // With a gamepad in use the hint names the pad's button, as the form buttons do (asked only
    // while the hint shows: most frames of a race it does not).
    const Input* input = wrong ? engine().findModule<Input>() : nullptr;
    const bool pad = input && input->padInUse();
    if (wrong && (static_cast<int>(call.demanded) != shownKind_ || number != shownNumber_ || call.zone != shownZone_ || pad != shownPad_)) {
        shownKind_ = static_cast<int>(call.demanded);
        shownNumber_ = number;
        shownZone_ = call.zone;
        shownPad_ = pad;
        line_.assign("Wrong form! ");
        line_.append(displayName(call.demanded));
        const std::string_view key = pad ? FormButtons::padLabel(number) : FormButtons::keyLabel(number);
        if (number >= 0 && !key.empty()) {
            line_.append(": press ");
            line_.append(key);
        }
        if (endsAtGap(call.zone)) line_.append(". Gap ahead!");
        text->text.assign(line_);
    }
    // A paused (or failed) race stands still under its panel: the hint would read as the panel's.
    const bool shown = wrong && engine().time().timeScale() != 0.0f;
    if (text->gameObject().activeSelf() != shown) text->gameObject().SetActive(shown);
}

}  // namespace mr::game
