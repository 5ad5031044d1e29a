/*
 * Collects key, button, axis and click input as it arrives and publishes it to game code once a
 * frame. The feeding calls change only pending state, apart from the gamepad flag, which changes
 * at once. beforeUpdate copies pending state into what the Get calls read, then delivers the
 * queued clicks, so listeners already see the new frame's input. Names become array indices
 * through fixed tables, whose order and length the state arrays rely on.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiOrder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace mr {
namespace {

// A name's position here is its index in keys_. The list has 26 + 10 + 12 + 15 = 63 names,
// matching kKeyCount; a name added here needs that raised too, or its index would run past the
// array.
const std::vector<std::string>& keyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (char c = 'A'; c <= 'Z'; ++c) n.emplace_back(1, c);
        for (int i = 0; i <= 9; ++i) n.push_back("Alpha" + std::to_string(i));
        for (int i = 1; i <= 12; ++i) n.push_back("F" + std::to_string(i));
        for (const char* k : {"Space", "Escape", "Return", "Tab", "Backspace", "LeftShift", "RightShift", "LeftControl",
                              "RightControl", "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow"}) {
            n.emplace_back(k);
        }
        return n;
    }();
    return names;
}

// Game code asks for keys by name every frame (a row of form keys): a hash lookup, not a walk
// over sixty names.
int keyNumber(std::string_view name) {
    // The map's keys are views into the strings of keyNames(), which are static and never change
    // after they are built, so the views stay valid.
    static const std::unordered_map<std::string_view, int> numbers = [] {
        std::unordered_map<std::string_view, int> m;
        const auto& names = keyNames();
        for (std::size_t i = 0; i < names.size(); ++i) m.emplace(names[i], static_cast<int>(i));
        return m;
    }();
    const auto it = numbers.find(name);
    return it == numbers.end() ? -1 : it->second;
}

// The position is the index in buttons_, and "Jump" must stay first: pressButton and the GetButton
// calls treat index 0 as special.
constexpr std::array<std::string_view, 13> kButtonNames{
    "Jump",  "PadA",     "PadB",     "PadX",            "PadY",             "PadUp",    "PadDown",
    "PadLeft", "PadRight", "PadLeftShoulder", "PadRightShoulder", "PadStart", "PadBack"};
// GetAxis takes index 0 as the horizontal axis and the other as the vertical.
constexpr std::array<std::string_view, 2> kAxisNames{"Horizontal", "Vertical"};

int find(std::string_view name, const auto& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// It keeps no component, so it needs to hear of none destroyed.
Input::Input(Engine& engine) : engine_(engine) { hearOnlyOfHeld(); }

// These three answer without logging, unlike the index lookups below, which report an unknown
// name.
bool Input::isKeyName(std::string_view key) { return keyNumber(key) >= 0; }
bool Input::isButtonName(std::string_view button) { return find(button, kButtonNames) >= 0; }
bool Input::isAxisName(std::string_view axis) { return find(axis, kAxisNames) >= 0; }

void Input::reportUnknown(const char* what, std::string_view name) const {
    // Game code may ask for a misspelled name every frame, so a name already reported is dropped
    // here. The list is shared by keys, buttons and axes.
    if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) != reportedUnknown_.end()) return;
    reportedUnknown_.emplace_back(name);
    engine_.log().warning(std::string("Input: unknown ") + what + " '" + std::string(name) + "'");
}

int Input::keyIndex(std::string_view key, const char* what) const {
    const int i = keyNumber(key);
    if (i < 0) reportUnknown(what, key);
    return i;
}

int Input::buttonIndex(std::string_view button, const char* what) const {
    const int i = find(button, kButtonNames);
    if (i < 0) reportUnknown(what, button);
    return i;
}

int Input::axisIndex(std::string_view axis, const char* what) const {
    const int i = find(axis, kAxisNames);
    if (i < 0) reportUnknown(what, axis);
    return i;
}

void Input::press(State& s) {
    if (s.pendingHeld) return;  // key repeat
    // The edge is kept apart from the held state, so a release before the next frame does not
    // erase it.
    s.pendingHeld = true;
    s.pendingDown = true;
}

void Input::release(State& s) {
    // A release without a press makes no up edge. After a press and release between two frames,
    // the next frame sees down and up both true and held false.
    if (!s.pendingHeld) return;
    s.pendingHeld = false;
    s.pendingUp = true;
}

void Input::take(State& s) {
    s.held = s.pendingHeld;
    s.down = s.pendingDown;
    s.up = s.pendingUp;
    // Edges are used up by being taken, while pendingHeld stays until a release.
    s.pendingDown = false;
    s.pendingUp = false;
}

void Input::pressKey(std::string_view key) {
    if (const int i = keyIndex(key, "key"); i >= 0) {
        press(keys_[static_cast<std::size_t>(i)]);
        keysToTake_ = true;
        padInUse_ = false;
    }
}

void Input::releaseKey(std::string_view key) {
    if (const int i = keyIndex(key, "key"); i >= 0) {
        release(keys_[static_cast<std::size_t>(i)]);
        keysToTake_ = true;
    }
}

void Input::pressButton(std::string_view button) {
    if (const int i = buttonIndex(button, "button"); i >= 0) {
        press(buttons_[static_cast<std::size_t>(i)]);
        buttonsToTake_ = true;
        if (i > 0) padInUse_ = true;  // every button but "Jump" is a gamepad's
    }
}

void Input::releaseButton(std::string_view button) {
    if (const int i = buttonIndex(button, "button"); i >= 0) {
        release(buttons_[static_cast<std::size_t>(i)]);
        buttonsToTake_ = true;
    }
}

void Input::setAxis(std::string_view axis, float value) {
    if (const int i = axisIndex(axis, "axis"); i >= 0) {
        // NaN is tested first because clamp would pass it through. The value stands until it is
        // set again; frames do not reset it.
        pendingAxes_[static_cast<std::size_t>(i)] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
    }
}

void Input::queueClick(glm::vec2 canvasPoint) {
    clicks_.push_back(canvasPoint);
    padInUse_ = false;
}

void Input::releaseAll() {
    // Goes through release(), so whatever was held reports its up edge in the next frame and the
    // rest stays silent. Clicks already queued are still delivered.
    for (auto& k : keys_) release(k);
    keysToTake_ = true;
    for (auto& b : buttons_) release(b);
    buttonsToTake_ = true;
    pendingAxes_.fill(0.0f);
}

bool Input::GetKey(std::string_view key) const {
    const int i = keyIndex(key, "key");
    return i >= 0 && keys_[static_cast<std::size_t>(i)].held;
}

bool Input::GetKeyDown(std::string_view key) const {
    const int i = keyIndex(key, "key");
    return i >= 0 && keys_[static_cast<std::size_t>(i)].down;
}

bool Input::GetKeyUp(std::string_view key) const {
    const int i = keyIndex(key, "key");
    return i >= 0 && keys_[static_cast<std::size_t>(i)].up;
}

// "Jump" (index 0) is also the Space key, so either source holds it.
bool Input::GetButton(std::string_view button) const {
    const int i = buttonIndex(button, "button");
    return i >= 0 && (buttons_[static_cast<std::size_t>(i)].held || (i == 0 && GetKey("Space")));
}

bool Input::GetButtonDown(std::string_view button) const {
    const int i = buttonIndex(button, "button");
    // Each source brings its own edge: pressing Space while the "Jump" button is already held
    // reads as down again.
    return i >= 0 && (buttons_[static_cast<std::size_t>(i)].down || (i == 0 && GetKeyDown("Space")));
}

bool Input::GetButtonUp(std::string_view button) const {
    const int i = buttonIndex(button, "button");
    return i >= 0 && (buttons_[static_cast<std::size_t>(i)].up || (i == 0 && GetKeyUp("Space")));
}

float Input::GetAxis(std::string_view axis) const {
    const int i = axisIndex(axis, "axis");
    if (i < 0) return 0.0f;
    auto held = [this](const char* k) { return GetKey(k) ? 1.0f : 0.0f; };
    // The larger of the two keys counts, so D and RightArrow together still give 1, and opposite
    // directions cancel to 0.
    const float fromKeys = i == 0 ? std::max(held("D"), held("RightArrow")) - std::max(held("A"), held("LeftArrow"))
                                  : std::max(held("W"), held("UpArrow")) - std::max(held("S"), held("DownArrow"));
    // A set value of 0.5 with D held sums to 1.5 and reads as 1; with A held instead it reads as
    // -0.5.
    return std::clamp(axes_[static_cast<std::size_t>(i)] + fromKeys, -1.0f, 1.0f);
}

void Input::beforeUpdate() {
    // Most frames nobody touched a key since the last one and none went down or up in it:
    // then every key's state stands as it is.
    if (keysToTake_) {
        keysToTake_ = false;
        anyKeyDown_ = false;
        bool edges = false;
        for (auto& k : keys_) {
            take(k);
            anyKeyDown_ = anyKeyDown_ || k.down;
            edges = edges || k.down || k.up;
        }
        // For a key pressed before frame 1 and kept down, frame 1 takes the down edge and sets
        // this flag. Frame 2 takes again, which clears `down`, and finds no edges, so frame 3
        // skips the walk. Without the extra take, GetKeyDown would stay true.
        keysToTake_ = edges;  // the next frame clears them
    }
    // The same for the buttons.
    if (buttonsToTake_) {
        buttonsToTake_ = false;
        anyButtonDown_ = false;
        bool edges = false;
        for (auto& b : buttons_) {
            take(b);
            anyButtonDown_ = anyButtonDown_ || b.down;
            edges = edges || b.down || b.up;
        }
        buttonsToTake_ = edges;
    }
    axes_ = pendingAxes_;
    // Listeners may queue further clicks; those wait for the next frame.
    clickScratch_.swap(clicks_);
    // The swap leaves clicks_ as a separate, empty vector, so a listener that queues a click
    // cannot disturb this loop. Clearing the scratch afterwards keeps delivered clicks from being
    // swapped back into the queue.
    for (const glm::vec2 p : clickScratch_) deliver(p);
    clickScratch_.clear();
}

void Input::deliver(glm::vec2 point) {
    // Reset for every click, so one that hits nothing leaves no path from an earlier click. With
    // several clicks in a frame, the last one decides.
    lastClicked_.reset();
    const UiHit hit = uiHitTest(engine_, point);
    if (!hit.button) return;
    std::string path = hit.button->gameObject().path();  // before the listeners run: they may rename or move it
    if (hit.button->click()) lastClicked_ = std::move(path);
}

}  // namespace mr
