#pragma once
// Tells the player why the racer slows down or stands still: while a zone holds it in a wrong
// form, a short hint names the form to take and its key, and a buzz sounds once as it starts.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"

#include <string>

namespace mr::game {

class WrongFormCue : public Behaviour {
public:
    static void describe(TypeBuilder<WrongFormCue>& t);

    WeakRef<Text> hint;          // its object is shown only while the cue holds
    WeakRef<AudioSource> sound;  // plays its clip once each time the cue starts

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    bool showing() const { return showing_; }
    // How often the cue started since the scene opened: the zones met in a wrong form.
    int wrongCount() const { return wrongCount_; }

private:
    bool showing_ = false;
    int wrongCount_ = 0;
    int shownKind_ = -1;  // what the hint's line names now
    int shownNumber_ = -1;
    std::string line_;
};

}  // namespace mr::game
