// A gamepad through SDL's virtual joystick: plugged in, its buttons reach the engine's input by
// the engine's pad names, and unplugging it lets go of what it held. F11 asks for full screen.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/run/HeadlessRunner.h"
#include "frontend/InputBridge.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace mr {
namespace {

// Attaches a virtual pad and passes SDL's events through the bridge by hand. set() changes one
// button and pump() delivers the change and runs one frame, so a test can check the input right
// after each call.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Declares as many axes and buttons as SDL's controller enums have, which lets set() use
        // an SDL_GameControllerButton value directly as the button index.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "virtual pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        // Delivers the event for the newly attached pad, so the bridge knows the device before a
        // test presses anything.
        pump();
    }
    void TearDown() override {
        // Both checks matter: SetUp may have stopped halfway, and the unplugging test has already
        // closed and detached the pad itself.
        if (joystick_) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    }
    // Hands every pending SDL event to the bridge, then runs a frame.
    InputBridge::Action pump() {
        // A virtual button's new state turns into events only when the joysticks are updated, so
        // this comes before the polling.
        SDL_JoystickUpdate();
        SDL_Event event;
        InputBridge::Action last = InputBridge::Action::None;
        while (SDL_PollEvent(&event)) {
            const InputBridge::Action a = bridge_.handle(event, layout_, {1.0f, 1.0f});
            // Later events without an action do not wipe out an earlier one; of several actions
            // the last is returned.
            if (a != InputBridge::Action::None) last = a;
        }
        // Runs exactly one frame, even with no events, so that the pressed and released edges
        // asked for afterwards belong to this frame.
        run_.step(1);
        return last;
    }
    void set(SDL_GameControllerButton button, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0), 0) << SDL_GetError();
        pump();
    }

    // Declared first because the runner, the bridge and the input reference below are all
    // initialised from it, in order of declaration.
    Engine engine_;
    HeadlessRunner run_{engine_};
    InputBridge bridge_{engine_};
    // Half scale without bars: 540 / 1080 and 960 / 1920 are both 0.5.
    CanvasLayout layout_ = CanvasLayout::fit({1080, 1920}, {540, 960});
    Input& input_ = *engine_.findModule<Input>();
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(VirtualPad, ItsButtonsReachTheEngineByName) {
    const std::pair<SDL_GameControllerButton, const char*> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "PadA"},           {SDL_CONTROLLER_BUTTON_Y, "PadY"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "PadLeft"}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "PadLeftShoulder"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "PadRightShoulder"}, {SDL_CONTROLLER_BUTTON_START, "PadStart"},
    };
    for (const auto& [button, name] : cases) {
        SCOPED_TRACE(name);
        // Each round begins with a key press so that padInUse() is false again; otherwise the pad
        // button of the round before would keep it true and the later check would show nothing.
        input_.pressKey("Alpha1");  // the keyboard was used last
        run_.step(1);
        input_.releaseKey("Alpha1");
        EXPECT_FALSE(input_.padInUse());
        set(button, true);
        EXPECT_TRUE(input_.GetButtonDown(name));
        EXPECT_TRUE(input_.GetButton(name));
        EXPECT_TRUE(input_.padInUse());
        EXPECT_FALSE(input_.GetButton("Jump")) << "a pad button is not the Space key's button";
        set(button, false);
        EXPECT_TRUE(input_.GetButtonUp(name));
        EXPECT_FALSE(input_.GetButton(name));
    }
}

TEST_F(VirtualPad, UnpluggingItLetsGoOfWhatItHeld) {
    set(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    ASSERT_TRUE(input_.GetButton("PadLeftShoulder"));
    // The shoulder button is never released, so only the loss of the device can let go of it.
    SDL_JoystickClose(joystick_);
    // Cleared, like device_ below, so that TearDown does not close or detach a second time.
    joystick_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0) << SDL_GetError();
    device_ = -1;
    pump();
    EXPECT_FALSE(input_.GetButton("PadLeftShoulder"));
}

TEST(WindowKeys, F11AsksForFullScreenAndF1ForTheDebugView) {
    Engine engine;
    InputBridge bridge(engine);
    const CanvasLayout layout = CanvasLayout::fit({1080, 1920}, {540, 960});
    const std::pair<SDL_Keycode, InputBridge::Action> cases[] = {
        {SDLK_F11, InputBridge::Action::ToggleFullscreen},
        {SDLK_F1, InputBridge::Action::ToggleDebugView},
        {SDLK_F10, InputBridge::Action::None},
    };
    // Only the key's press may ask for an action; if the release did too, one keystroke would
    // toggle twice. F10 stands for a key with no window action.
    for (const auto& [key, action] : cases) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        EXPECT_EQ(bridge.handle(event, layout, {1.0f, 1.0f}), action) << key;
        event.type = SDL_KEYUP;
        EXPECT_EQ(bridge.handle(event, layout, {1.0f, 1.0f}), InputBridge::Action::None) << key;
    }
}

}  // namespace
}  // namespace mr
