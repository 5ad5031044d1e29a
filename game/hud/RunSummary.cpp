/*
 * Writes the wrong-form cue's tally into a text when enabled, as a snapshot that later counts do
 * not alter.
 */
#include "game/hud/RunSummary.h"

#include "engine/reflect/TypeRegistry.h"

#include <string>

namespace mr::game {

void RunSummary::describe(TypeBuilder<RunSummary>& t) { t.field("text", &RunSummary::text).field("cue", &RunSummary::cue); }

void RunSummary::OnEnable() {
    Text* target = text.get();
    const WrongFormCue* counted = cue.get();
    // If either reference is missing, the text keeps its previous wording.
    if (!target || !counted) return;
    const int wrong = counted->wrongCount();
    if (wrong == 0) {
        target->setText("Every form on time");
    } else {
        target->setText(std::to_string(wrong) + (wrong == 1 ? " zone" : " zones") + " met in a wrong form");
    }
}

}  // namespace mr::game
