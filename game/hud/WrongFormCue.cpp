/*
 * Watches the racer's last zone call and, while its verdict is Slower or Stopped, shows a hint
 * naming the demanded form. The sound and the count belong to the moment this begins, the hint to
 * the whole time it lasts.
 */
#include "game/hud/WrongFormCue.h"

#include "engine/core/Engine.h"
#include "game/AvailableState.h"
#include "game/hud/FormButtons.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerController.h"

#include <string>

namespace mr::game {

namespace {
constexpr std::size_t kLineCapacity = 64;
}  // namespace

void WrongFormCue::describe(TypeBuilder<WrongFormCue>& t) {
    t.field("hint", &WrongFormCue::hint).field("sound", &WrongFormCue::sound);
}

void WrongFormCue::Awake() {
    // Room for the longest line up front, so showing the hint takes nothing from the heap during
    // a race.
    line_.reserve(kLineCapacity);
    if (Text* text = hint.get()) text->text.reserve(kLineCapacity);
}

// Clearing showing_ means that a cue still due after enabling again counts and sounds as a new
// one.
void WrongFormCue::OnDisable() {
    showing_ = false;
    if (Text* text = hint.get()) text->gameObject().SetActive(false);
}

void WrongFormCue::Update() {
    GameManager* registry = GameManager::get();
    const PlayerController* pc = registry ? registry->playerController.get() : nullptr;
    const ZoneCall call = pc ? pc->lastZoneCall() : ZoneCall{};
    const bool wrong = call.verdict == ZoneVerdict::Slower || call.verdict == ZoneVerdict::Stopped;
    // A change from Slower to Stopped without a break stays one cue and counts once.
    if (wrong && !showing_) {
        ++wrongCount_;
        if (AudioSource* source = sound.get(); source && source->clip) source->PlayOneShot(source->clip);
    }
    showing_ = wrong;
    Text* text = hint.get();
    if (!text) return;
    const int number = wrong ? formNumberOf(*pc, static_cast<int>(call.demanded)) : -1;
    // The number is compared as well as the kind, because a change in the allowed forms can change
    // which key to name.
    if (wrong && (static_cast<int>(call.demanded) != shownKind_ || number != shownNumber_)) {
        shownKind_ = static_cast<int>(call.demanded);
        shownNumber_ = number;
        line_.assign("Wrong form! ");
        line_.append(displayName(call.demanded));
        // Form number 10 adds ": press Q"; without a matching form or key the line ends after the
        // form's name.
        if (number >= 0 && !FormButtons::keyLabel(number).empty()) {
            line_.append(": press ");
            line_.append(FormButtons::keyLabel(number));
        }
        text->text.assign(line_);
    }
    if (text->gameObject().activeSelf() != wrong) text->gameObject().SetActive(wrong);
}

}  // namespace mr::game
