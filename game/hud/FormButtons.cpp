#include "game/hud/FormButtons.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace mr::game {

namespace {

// Both tables are read by the same index and must keep the same order: index 9 is "Alpha0" with
// label "0", index 10 is "Q" with label "Q".
constexpr std::array<std::string_view, FormButtons::kKeyCount> kKeys{
    "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "Alpha0",
    "Q",      "W",      "E",      "R",      "T",      "Y",      "U",      "I",      "O"};
constexpr std::array<std::string_view, FormButtons::kKeyCount> kLabels{
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Q", "W", "E", "R", "T", "Y", "U", "I", "O"};

// The pad buttons that select a form, in the order of the forms they select within a layer.
constexpr std::array<std::string_view, 8> kPadFaces{"PadA", "PadB", "PadX", "PadY", "PadUp", "PadRight", "PadDown", "PadLeft"};
constexpr std::array<std::string_view, FormButtons::kKeyCount> kPadLabels{
    "A",    "B",    "X",    "Y",     "Up",    "Rt",    "Dn",    "Lt",    "LB A", "LB B",
    "LB X", "LB Y", "LB Up", "LB Rt", "LB Dn", "LB Lt", "RB A", "RB B", "RB X"};

PlayerController* controller() {
    GameManager* registry = GameManager::get();
    return registry ? registry->playerController.get() : nullptr;
}

int activeFormNumber(const PlayerController& pc) {
    const PlayerStates* current = pc.GetCurrent_Player();
    if (!current || !current->isActiveAndEnabled()) return -1;
    // Only a reference naming the active form can lead to it, so only such a one is asked whether
    // what it names is alive.
    const std::vector<WeakRef<PlayerStates>>& forms = pc.totalPlayer;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (forms[i].names(current) && forms[i].get() == current) return static_cast<int>(i);
    }
    return -1;
}

Color dimmed(Color c) { return {c.r, c.g, c.b, c.a * 0.4f}; }

bool sameBits(const Color& a, const Color& b) { return std::memcmp(&a, &b, sizeof(Color)) == 0; }

}  // namespace

std::string_view FormButtons::keyName(int index) {
    return index >= 0 && index < kKeyCount ? kKeys[static_cast<std::size_t>(index)] : std::string_view{};
}

std::string_view FormButtons::keyLabel(int index) {
    return index >= 0 && index < kKeyCount ? kLabels[static_cast<std::size_t>(index)] : std::string_view{};
}

std::string_view FormButtons::padLabel(int index) {
    return index >= 0 && index < kKeyCount ? kPadLabels[static_cast<std::size_t>(index)] : std::string_view{};
}

int FormButtons::padIndex(std::string_view face, bool leftShoulder, bool rightShoulder) {
    const auto at = std::find(kPadFaces.begin(), kPadFaces.end(), face);
    if (at == kPadFaces.end() || (leftShoulder && rightShoulder)) return -1;
    const int layer = leftShoulder ? 1 : rightShoulder ? 2 : 0;
    const int index = layer * static_cast<int>(kPadFaces.size()) + static_cast<int>(at - kPadFaces.begin());
    return index < kKeyCount ? index : -1;
}

// While the restriction is off, any number passes, even one beyond the list of forms. While it is
// on, an empty list refuses them all.
bool formAllowedNow(int number) {
    if (!constant::isStopTochangeRequired) return true;
    const auto& allowed = constant::currentplaynumbertoenable;
    return std::find(allowed.begin(), allowed.end(), number) != allowed.end();
}

// Several forms can share a kind, so an allowed one wins over an earlier refused one. With matches
// at 2 and 5 and only 5 allowed the result is 5; with neither allowed it falls back to 2, so the
// cues can still name a form. Empty entries are skipped but still counted, which keeps the numbers
// in step with the buttons.
int formNumberOf(const PlayerController& pc, int kind) {
    int first = -1;
    for (std::size_t i = 0; i < pc.totalPlayer.size(); ++i) {
        const PlayerStates* form = pc.totalPlayer[i].get();
        if (!form || static_cast<int>(form->Current_Player) != kind) continue;
        const int number = static_cast<int>(i);
        if (formAllowedNow(number)) return number;
        if (first < 0) first = number;
    }
    return first;
}

void FormButtons::describe(TypeBuilder<FormButtons>& t) {
    t.field("buttons", &FormButtons::buttons)
        .field("idleColor", &FormButtons::idleColor)
        .field("activeColor", &FormButtons::activeColor)
        .field("disabledColor", &FormButtons::disabledColor)
        .field("wrongColor", &FormButtons::wrongColor)
        .field("wantedColor", &FormButtons::wantedColor);
}

std::optional<int> FormButtons::wantedForm() const { return wantedForm(controller()); }

std::optional<int> FormButtons::wantedForm(const PlayerController* pc) {
    if (!pc) return std::nullopt;
    const ZoneCall& call = pc->lastZoneCall();
    if (call.verdict != ZoneVerdict::Slower && call.verdict != ZoneVerdict::Stopped) return std::nullopt;
    const int number = formNumberOf(*pc, static_cast<int>(call.demanded));
    if (number < 0) return std::nullopt;
    return number;
}

FormButtons::Look FormButtons::lookOf(int index) const {
    const PlayerController* pc = controller();
    return lookOf(index, pc ? activeFormNumber(*pc) : -1, wantedForm());
}

// The order of the tests decides. With form 1 active and 3 wanted, button 3 is Wanted and button 1
// is Wrong, even if the zone's list allows neither; the remaining buttons are then Disabled or
// Idle by that list. An index that is both wanted and active counts as Wanted.
FormButtons::Look FormButtons::lookOf(int index, int active, std::optional<int> wanted) {
    if (wanted && index == *wanted) return Look::Wanted;
    if (index == active) return wanted ? Look::Wrong : Look::Active;
    if (!formAllowedNow(index)) return Look::Disabled;
    return Look::Idle;
}

void FormButtons::Update() {
    typeKeys();
    paint();
}

void FormButtons::refreshParts() {
    bool changed = false;
    const std::uint64_t structure = engine().structureCount();
    if (structure == partsStructure_ && parts_.size() == buttons.size()) {
        // Nothing was destroyed since the parts were found (that moves the structure count), so
        // a button that names the same object as then is that object, alive. Every frame asks
        // this and nearly always hears yes: the references are compared as they lie in memory
        // with those the parts were found from. Equal bytes name equal objects; the same objects
        // named in other bytes only take the long way below, which finds every part in place.
        if (buttons.empty() || std::memcmp(static_cast<const void*>(buttons.data()), foundFrom_.data(), foundFrom_.size()) == 0) return;
    }
    if (structure != partsStructure_ || parts_.size() != buttons.size()) {
        parts_.assign(buttons.size(), Parts{});
        partsStructure_ = structure;
        changed = true;
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        GameObject* o = buttons[i].get();
        Parts& parts = parts_[i];
        if (parts.object == o) continue;
        changed = true;
        parts = Parts{};
        if (!o) continue;
        parts.object = o;
        parts.button.reset(o->GetComponent<Button>());
        parts.image.reset(o->GetComponent<Image>());
        for (GameObject* child : o->children()) {
            if (Text* label = child->GetComponent<Text>()) {
                parts.labels.emplace_back(label);
                if (child->name() == "Key") parts.keyText.reset(label);
            }
        }
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(static_cast<const void*>(buttons.data()));
    foundFrom_.assign(bytes, bytes + buttons.size() * sizeof(WeakRef<GameObject>));
    if (changed) painted_.valid = false;
}

void FormButtons::typeKeys() {
    const Input* input = engine().findModule<Input>();
    // A paused or failed race stands still, and its buttons lie under a panel: keys wait too.
    if (!input || (!input->anyKeyDown() && !input->anyButtonDown()) || engine().time().timeScale() == 0.0f) return;
    const int count = std::min(static_cast<int>(buttons.size()), kKeyCount);
    auto press = [&](int i) {
        // A click may change what the scene holds: the parts are brought up to date for each key.
        refreshParts();
        if (Button* button = parts_[static_cast<std::size_t>(i)].button.get()) button->click();
    };
    for (int i = 0; input->anyKeyDown() && i < count; ++i) {
        if (input->GetKeyDown(keyName(i))) press(i);
    }
    if (!input->anyButtonDown()) return;
    const bool left = input->GetButton("PadLeftShoulder");
    const bool right = input->GetButton("PadRightShoulder");
    for (const std::string_view face : kPadFaces) {
        if (!input->GetButtonDown(face)) continue;
        if (const int i = padIndex(face, left, right); i >= 0 && i < count) press(i);
    }
}

bool FormButtons::paintedAsNow(const LookInputs& now) const {
    if (!painted_.valid || !(painted_.inputs == now)) return false;
    // Bit for bit: the same bits paint the same picture, and a colour that only compares equal
    // (a zero's sign) is painted again, which changes nothing either.
    const std::array<Color, 5>& c = painted_.colors;
    if (!(sameBits(c[0], idleColor) && sameBits(c[1], activeColor) && sameBits(c[2], disabledColor) && sameBits(c[3], wrongColor) &&
          sameBits(c[4], wantedColor)))
        return false;
    return !now.restricted || painted_.allowed == constant::currentplaynumbertoenable;
}

void FormButtons::paint() {
    refreshParts();
    LookInputs now;
    const PlayerController* pc = controller();
    now.active = pc ? activeFormNumber(*pc) : -1;
    now.wanted = wantedForm(pc);
    // The wanted button blinks twice a second so the eye finds it; real time, so it blinks
    // while the racer stands still too.
    now.blinkOn = now.wanted && std::fmod(engine().time().unscaledTime(), 0.5) < 0.3;
    // In a window taller than the canvas the buttons reach beyond a pause panel's letterboxed
    // cover: while the race stands still they take no taps, as they take no keys.
    now.standing = engine().time().timeScale() == 0.0f;
    now.restricted = constant::isStopTochangeRequired;
    const Input* input = engine().findModule<Input>();
    now.pad = input && input->padInUse();
    if (paintedAsNow(now)) return;
    painted_.valid = true;
    painted_.inputs = now;
    painted_.colors = {idleColor, activeColor, disabledColor, wrongColor, wantedColor};
    painted_.allowed = constant::currentplaynumbertoenable;

    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Parts& parts = parts_[i];
        if (Button* button = parts.button.get()) button->interactable = !now.standing;
        const Look look = lookOf(static_cast<int>(i), now.active, now.wanted);
        Color fill = idleColor;
        switch (look) {
            case Look::Idle: fill = idleColor; break;
            case Look::Active: fill = activeColor; break;
            case Look::Disabled: fill = disabledColor; break;
            case Look::Wrong: fill = wrongColor; break;
            case Look::Wanted: fill = now.blinkOn ? wantedColor : activeColor; break;
        }
        if (Image* image = parts.image.get()) image->color = fill;
        const Color ink = look == Look::Disabled ? dimmed(Color{1, 1, 1, 1}) : Color{1, 1, 1, 1};
        for (const WeakRef<Text>& ref : parts.labels) {
            if (Text* label = ref.get()) label->color = ink;
        }
        if (Text* key = parts.keyText.get()) key->text = std::string(now.pad ? padLabel(static_cast<int>(i)) : keyLabel(static_cast<int>(i)));
    }
}

}  // namespace mr::game
