#pragma once
// Turns window events into engine input: keys by the engine's key names, a left click (or a tap,
// which SDL reports as a mouse click) released over the canvas as a click at that canvas point,
// and focus changes as the app's focus notifications. A game controller plugged in (or there at
// the start) is opened, and its buttons reach the engine by the engine's pad button names. Clicks are hit-tested by the engine, so a
// click in the window and a click of the automation driver take the same path.
#include "frontend/CanvasLayout.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string_view>
#include <vector>

union SDL_Event;

namespace mr {

class Engine;
class GameObject;
class Input;

// The engine's name for an SDL key code, or nothing for keys the engine does not know.
std::optional<std::string_view> engineKeyName(int sdlKeycode);
// The engine's name for an SDL game-controller button ("PadA"), or nothing for the others.
std::optional<std::string_view> enginePadButtonName(int sdlControllerButton);

class InputBridge {
public:
    enum class Action { None, Quit, ToggleDebugView, ToggleFullscreen };

    explicit InputBridge(Engine& engine);
    ~InputBridge();
    InputBridge(const InputBridge&) = delete;
    InputBridge& operator=(const InputBridge&) = delete;

    // `layout` places the canvas in drawable pixels; `pixelsPerPoint` converts the window
    // coordinates of mouse events into drawable pixels.
    Action handle(const SDL_Event& event, const CanvasLayout& layout, glm::vec2 pixelsPerPoint);

    // The object of the button under a held mouse button, for drawing it pressed.
    const GameObject* pressedObject() const { return pressed_; }

private:
    Input* input();
    glm::vec2 canvasPoint(int x, int y, const CanvasLayout& layout, glm::vec2 pixelsPerPoint) const;
    void updatePressed(glm::vec2 point);
    void deliverFocus(bool focused);
    void openController(int deviceIndex);
    void closeController(int instanceId);

    Engine& engine_;
    bool mouseHeld_ = false;
    const GameObject* pressed_ = nullptr;
    bool warnedNoInput_ = false;
    bool controllersStarted_ = false;
    std::vector<void*> controllers_;  // SDL_GameController handles
};

}  // namespace mr
