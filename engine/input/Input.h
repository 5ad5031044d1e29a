#pragma once
// Keys, buttons, axes and clicks, fed by the window front end or the automation driver and read
// by game code. Input arriving between frames (or during one) is taken in at the start of the
// next frame's update phase, so "went down this frame" holds for exactly that one frame, even for
// a key pressed and released again before it.
//
// Keys by name: "A".."Z", "Alpha0".."Alpha9", "F1".."F12", "Space", "Escape", "Return", "Tab",
// "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
// "UpArrow", "DownArrow", "LeftArrow", "RightArrow".
// Axes: "Horizontal" (set value plus D/RightArrow minus A/LeftArrow) and "Vertical" (W/UpArrow
// minus S/DownArrow), clamped to -1..1. Buttons: "Jump" (or the Space key), and a gamepad's
// "PadA", "PadB", "PadX", "PadY", "PadUp", "PadDown", "PadLeft", "PadRight" (the d-pad),
// "PadLeftShoulder", "PadRightShoulder", "PadStart", "PadBack".
// Clicks at canvas points go to the topmost Button there (see uiHitTest).
#include "engine/core/EngineModule.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

class Engine;

class Input final : public EngineModule {
public:
    std::string_view name() const override { return "input"; }
    explicit Input(Engine& engine);

    // Feeding. Unknown names are reported in the log and ignored.
    void pressKey(std::string_view key);
    void releaseKey(std::string_view key);
    void pressButton(std::string_view button);
    void releaseButton(std::string_view button);
    void setAxis(std::string_view axis, float value);  // clamped to -1..1, NaN counts as 0
    void queueClick(glm::vec2 canvasPoint);
    // Lets go of every key and button and zeroes the axes (the window lost focus).
    void releaseAll();

    // Reading.
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    // Whether any key went down this frame: code that watches a row of keys asks this first.
    bool anyKeyDown() const { return anyKeyDown_; }
    // Whether any button went down this frame.
    bool anyButtonDown() const { return anyButtonDown_; }
    // Whether the player's latest input came from a gamepad (rather than a key or a click), so
    // hints can name the pad's buttons.
    bool padInUse() const { return padInUse_; }
    bool GetButton(std::string_view button) const;
    bool GetButtonDown(std::string_view button) const;
    bool GetButtonUp(std::string_view button) const;
    float GetAxis(std::string_view axis) const;

    // Path of the object whose Button the last delivered click fired; empty if that click hit
    // nothing that fired (or no click was delivered yet).
    const std::optional<std::string>& lastClickedPath() const { return lastClicked_; }

    void beforeUpdate() override;

    static bool isKeyName(std::string_view key);
    static bool isButtonName(std::string_view button);
    static bool isAxisName(std::string_view axis);

private:
    struct State {
        bool pendingHeld = false;
        bool pendingDown = false;
        bool pendingUp = false;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    static constexpr std::size_t kKeyCount = 63;
    static constexpr std::size_t kButtonCount = 13;
    static constexpr std::size_t kAxisCount = 2;

    void reportUnknown(const char* what, std::string_view name) const;
    int keyIndex(std::string_view key, const char* what) const;
    int buttonIndex(std::string_view button, const char* what) const;
    int axisIndex(std::string_view axis, const char* what) const;
    static void press(State& s);
    static void release(State& s);
    static void take(State& s);
    void deliver(glm::vec2 point);

    Engine& engine_;
    std::array<State, kKeyCount> keys_{};
    std::array<State, kButtonCount> buttons_{};
    std::array<float, kAxisCount> pendingAxes_{};
    std::array<float, kAxisCount> axes_{};
    std::vector<glm::vec2> clicks_;
    std::vector<glm::vec2> clickScratch_;
    std::optional<std::string> lastClicked_;
    mutable std::vector<std::string> reportedUnknown_;  // each unknown name is reported once
    bool anyKeyDown_ = false;
    bool anyButtonDown_ = false;
    bool padInUse_ = false;
    bool keysToTake_ = false;  // a key was fed since the last take, or went down or up in it
    bool buttonsToTake_ = false;  // the same for the buttons
};

}  // namespace mr
