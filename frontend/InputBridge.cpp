/*
 * Translates SDL events into calls on the engine's Input module, and returns an Action for what
 * the caller has to do itself. Keys and pad buttons are looked up in name tables; those without a
 * name are dropped. Mouse positions are converted to canvas points. A left press only marks the
 * button to be drawn pressed, and the click is queued on release. The mouse and focus handling
 * share the held state: losing focus clears it, so a release that arrives later queues no click.
 */
#include "frontend/InputBridge.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiOrder.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace mr {

namespace {

// Two codes may share one engine name, as Return and the keypad's Enter do. The names are
// literals, so the views handed out stay valid for the whole run.
constexpr std::array<std::pair<SDL_Keycode, std::string_view>, 17> kNamedKeys{{
    {SDLK_SPACE, "Space"},         {SDLK_ESCAPE, "Escape"},       {SDLK_RETURN, "Return"},
    {SDLK_KP_ENTER, "Return"},     {SDLK_TAB, "Tab"},             {SDLK_BACKSPACE, "Backspace"},
    {SDLK_LSHIFT, "LeftShift"},    {SDLK_RSHIFT, "RightShift"},   {SDLK_LCTRL, "LeftControl"},
    {SDLK_RCTRL, "RightControl"},  {SDLK_LALT, "LeftAlt"},        {SDLK_RALT, "RightAlt"},
    {SDLK_UP, "UpArrow"},          {SDLK_DOWN, "DownArrow"},      {SDLK_LEFT, "LeftArrow"},
    {SDLK_RIGHT, "RightArrow"},    {SDLK_AC_BACK, "Escape"},  // a phone's back key pauses too
}};

constexpr std::array<std::string_view, 10> kDigits{"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                                   "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
constexpr std::array<std::string_view, 26> kLetters{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::array<std::string_view, 12> kFunctionKeys{"F1", "F2", "F3", "F4", "F5", "F6",
                                                         "F7", "F8", "F9", "F10", "F11", "F12"};

// Used in two ways: to translate a button event, and as the list of names to release when a pad is
// unplugged.
constexpr std::array<std::pair<SDL_GameControllerButton, std::string_view>, 12> kPadButtons{{
    {SDL_CONTROLLER_BUTTON_A, "PadA"},
    {SDL_CONTROLLER_BUTTON_B, "PadB"},
    {SDL_CONTROLLER_BUTTON_X, "PadX"},
    {SDL_CONTROLLER_BUTTON_Y, "PadY"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "PadUp"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "PadDown"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "PadLeft"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "PadRight"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "PadLeftShoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "PadRightShoulder"},
    {SDL_CONTROLLER_BUTTON_START, "PadStart"},
    {SDL_CONTROLLER_BUTTON_BACK, "PadBack"},
}};

}  // namespace

std::optional<std::string_view> enginePadButtonName(int sdlControllerButton) {
    for (const auto& [button, name] : kPadButtons) {
        if (button == sdlControllerButton) return name;
    }
    return std::nullopt;
}

// The ranges work because SDL numbers these keys consecutively: SDLK_c minus SDLK_a is 2, which
// picks "C". Keypad digits give the same names as the top row.
std::optional<std::string_view> engineKeyName(int sdlKeycode) {
    const SDL_Keycode key = sdlKeycode;
    if (key >= SDLK_0 && key <= SDLK_9) return kDigits[static_cast<std::size_t>(key - SDLK_0)];
    // The table starts at digit 0 and this range at 1, hence the + 1: keypad 7 gives index 7,
    // "Alpha7". SDL places keypad 0 after 9, so it has its own test below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return kDigits[static_cast<std::size_t>(key - SDLK_KP_1 + 1)];
    if (key == SDLK_KP_0) return kDigits[0];
    if (key >= SDLK_a && key <= SDLK_z) return kLetters[static_cast<std::size_t>(key - SDLK_a)];
    if (key >= SDLK_F1 && key <= SDLK_F12) return kFunctionKeys[static_cast<std::size_t>(key - SDLK_F1)];
    for (const auto& [code, name] : kNamedKeys) {
        if (code == key) return name;
    }
    return std::nullopt;
}

InputBridge::InputBridge(Engine& engine) : engine_(engine) {
    // Pads there at the start arrive as SDL_CONTROLLERDEVICEADDED events too.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        // Remembered so that the destructor shuts down only what was started. A failure is just
        // logged; keyboard and mouse work without it.
        controllersStarted_ = true;
    } else {
        engine_.log().warning(std::string("render: no gamepads: ") + SDL_GetError());
    }
}

InputBridge::~InputBridge() {
    // The handles are closed before the subsystem they belong to is shut down.
    for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// `deviceIndex` is a position in SDL's current device list and can change as pads come and go. The
// instance id read below stays with the pad while it is connected, so that is what duplicates are
// detected by.
void InputBridge::openController(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (c == nullptr) {
        engine_.log().warning(std::string("render: cannot open the gamepad: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    for (void* open : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(open))) == id) {
            SDL_GameControllerClose(c);  // already open: SDL counts the opens
            return;
        }
    }
    controllers_.push_back(c);
    const char* name = SDL_GameControllerName(c);
    engine_.log().info(std::string("render: gamepad connected: ") + (name ? name : "unnamed"));
}

// Takes an instance id, unlike openController. An id that matches no open pad changes nothing.
void InputBridge::closeController(int instanceId) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        auto* c = static_cast<SDL_GameController*>(*it);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != instanceId) continue;
        SDL_GameControllerClose(c);
        controllers_.erase(it);
        // Buttons held on a pad that goes away never see their release.
        if (Input* in = input()) {
            // Which buttons were down is not tracked here, so each name in the table is released.
            for (const auto& [button, name] : kPadButtons) in->releaseButton(name);
        }
        // The erase made the loop's iterator invalid, so the loop must not go on.
        return;
    }
}

// Looks the module up at each use and may return null, so callers have to test the result. The
// warning is logged once per bridge, not for each dropped event.
Input* InputBridge::input() {
    Input* in = engine_.findModule<Input>();
    if (!in && !warnedNoInput_) {
        warnedNoInput_ = true;
        engine_.log().warning("render: the engine has no Input module; keys and clicks are dropped");
    }
    return in;
}

glm::vec2 InputBridge::canvasPoint(int x, int y, const CanvasLayout& layout, glm::vec2 pixelsPerPoint) const {
    // The half moves the point to the middle of its window unit: x = 100 at 2 pixels per point
    // gives 201, the centre of the span from 200 to 202.
    const glm::vec2 pixel{(static_cast<float>(x) + 0.5f) * pixelsPerPoint.x, (static_cast<float>(y) + 0.5f) * pixelsPerPoint.y};
    // Beside the canvas only elements laid out on the whole screen can be hit (see uiHitTest).
    return layout.toCanvas(pixel);
}

// Recomputed from nothing on each call: dragging off a button clears the mark and dragging back
// sets it again. A button that is not clickable is not marked.
void InputBridge::updatePressed(glm::vec2 point) {
    pressed_ = nullptr;
    if (!mouseHeld_) return;
    if (const Button* button = uiHitTest(engine_, point).button; button && button->clickable()) pressed_ = &button->gameObject();
}

void InputBridge::deliverFocus(bool focused) {
    // Repeated reports of the same state stop here, so the engine is told of changes only.
    if (focused == engine_.applicationFocused()) return;
    if (!focused) {
        // Keys held while the window loses focus never see their release.
        if (Input* in = input()) in->releaseAll();
        // With this cleared, a mouse button let go after the focus was lost does not count as a
        // click.
        mouseHeld_ = false;
        pressed_ = nullptr;
    }
    engine_.setApplicationFocus(focused);
}

InputBridge::Action InputBridge::handle(const SDL_Event& event, const CanvasLayout& layout, glm::vec2 pixelsPerPoint) {
    switch (event.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) deliverFocus(true);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) deliverFocus(false);
            else if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Action::Quit;
            return Action::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            // Auto-repeat is dropped: a key held down is one press for the engine.
            if (down && event.key.repeat != 0) return Action::None;
            // F1 and F11 are used up here, on release too, so the engine does not see them from
            // this path even though engineKeyName has names for them.
            if (event.key.keysym.sym == SDLK_F1) return down ? Action::ToggleDebugView : Action::None;
            if (event.key.keysym.sym == SDLK_F11) return down ? Action::ToggleFullscreen : Action::None;
            const auto name = engineKeyName(event.key.keysym.sym);
            if (!name) return Action::None;
            if (Input* in = input()) {
                if (down) in->pressKey(*name);
                else in->releaseKey(*name);
            }
            return Action::None;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) return Action::None;
            // Must be set before updatePressed, which marks nothing while the mouse is not held.
            mouseHeld_ = true;
            updatePressed(canvasPoint(event.button.x, event.button.y, layout, pixelsPerPoint));
            return Action::None;
        case SDL_MOUSEMOTION:
            if (mouseHeld_) updatePressed(canvasPoint(event.motion.x, event.motion.y, layout, pixelsPerPoint));
            return Action::None;
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT) return Action::None;
            // Saved before the reset below. A release whose press was not seen, or was cancelled
            // by a focus loss, ends without a click.
            const bool wasHeld = mouseHeld_;
            mouseHeld_ = false;
            pressed_ = nullptr;
            if (!wasHeld) return Action::None;
            // The click goes to the point of release, not of the press, and it is queued whether
            // or not a button was marked there.
            if (Input* in = input()) in->queueClick(canvasPoint(event.button.x, event.button.y, layout, pixelsPerPoint));
            return Action::None;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index; in the removal event below it is an
            // instance id.
            openController(event.cdevice.which);
            return Action::None;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(event.cdevice.which);
            return Action::None;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto name = enginePadButtonName(event.cbutton.button);
            if (!name) return Action::None;
            if (Input* in = input()) {
                if (event.type == SDL_CONTROLLERBUTTONDOWN) in->pressButton(*name);
                else in->releaseButton(*name);
            }
            return Action::None;
        }
        default:
            return Action::None;
    }
}

}  // namespace mr
