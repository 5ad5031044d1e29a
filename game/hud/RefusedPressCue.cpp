/*
 * Compares the gameplay screen's count of refused presses with the last one seen, and on a
 * difference builds a line from the allowed form numbers, shows it and buzzes. shownAt_ is both
 * the start time and the visible flag: a negative value means hidden. Update takes the hint down
 * when its time is up or game time stops.
 */
#include "game/hud/RefusedPressCue.h"

#include "engine/audio/AudioClipField.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/AvailableState.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/PlayerController.h"

namespace mr::game {

namespace {
constexpr std::size_t kHintCapacity = 128;
}  // namespace

void RefusedPressCue::describe(TypeBuilder<RefusedPressCue>& t) {
    t.field("gameplay", &RefusedPressCue::gameplay)
        .field("hint", &RefusedPressCue::hint)
        .field("sound", &RefusedPressCue::sound)
        .field(audioClipField("buzz", &RefusedPressCue::buzz))
        .field("showFor", &RefusedPressCue::showFor);
}

void RefusedPressCue::Awake() {
    // Both strings get their room here, so later lines within this capacity need no allocation.
    line_.reserve(kHintCapacity);
    if (Text* text = hint.get()) text->text.reserve(kHintCapacity);
}

void RefusedPressCue::OnDisable() {
    shownAt_ = -1.0;
    if (Text* text = hint.get()) text->gameObject().SetActive(false);
}

void RefusedPressCue::show() {
    GameManager* registry = GameManager::get();
    const PlayerController* pc = registry ? registry->playerController.get() : nullptr;
    line_.assign("Only ");
    const auto& allowed = constant::currentplaynumbertoenable;
    int named = 0;
    for (std::size_t i = 0; i < allowed.size() && pc; ++i) {
        const std::int32_t number = allowed[i];
        // The numbers index totalPlayer; the sign is tested first because a negative one would
        // turn huge in the cast.
        if (number < 0 || static_cast<std::size_t>(number) >= pc->totalPlayer.size()) continue;
        const PlayerStates* form = pc->totalPlayer[static_cast<std::size_t>(number)].get();
        if (!form) continue;
        if (named > 0) line_.append(i + 1 == allowed.size() ? " or " : ", ");
        line_.append(displayName(form->Current_Player));
        ++named;
    }
    // Without a controller or a usable form number, the "Only " begun above is replaced whole.
    if (named == 0) line_.assign("Not here");
    else line_.append(" here");
    if (Text* text = hint.get()) {
        text->text.assign(line_);
        text->gameObject().SetActive(true);
    }
    if (AudioSource* source = sound.get(); source && buzz) source->PlayOneShot(buzz);
    shownAt_ = engine().time().time();
}

void RefusedPressCue::Update() {
    const GamePlay* screen = gameplay.get();
    // Several refusals between two updates give one cue, as only a difference is tested.
    if (screen && screen->refusedPresses() != seen_) {
        seen_ = screen->refusedPresses();
        show();
    }
    // Shown at 10.0 with the default showFor, the hint goes at 11.5. At time scale 0 the clock
    // stands still, so that case is tested separately or the hint would stay up throughout a
    // pause.
    if (showing() && (engine().time().time() - shownAt_ >= showFor || engine().time().timeScale() == 0.0f)) {
        shownAt_ = -1.0;
        if (Text* text = hint.get()) text->gameObject().SetActive(false);
    }
}

}  // namespace mr::game
