#pragma once
// Draws the engine's user interface with Dear ImGui's draw lists: every active element at its
// canvas rect mapped into the window (images with their fill fraction, texts in the UI font),
// in the engine's own draw order. ImGui only draws here; clicks are hit-tested by the engine.
#include "render/CanvasLayout.h"
#include "render/OverlayPanel.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace mr {

class Engine;
class GameObject;
class Log;
struct UiElement;

struct UiOverlayLine {
    std::string text;
};

class UiRenderer {
public:
    // Needs a current OpenGL 3.3 context. `fontFile` empty means the DejaVu Sans of the system.
    UiRenderer(Log& log, const std::string& fontFile = {});
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool ready() const { return ready_; }
    // The element under a held mouse button is drawn pressed; null when nothing is held.
    void setPressed(const GameObject* object) { pressed_ = object; }
    // Panels drawn over the canvas in the next draw, last on top (the SDK overlays).
    void setPanels(std::vector<OverlayPanel> panels) { panels_ = std::move(panels); }
    // Draws into the bound framebuffer of `pixelSize`; `overlay` lines go to the top-left corner.
    void draw(const Engine& engine, const CanvasLayout& layout, glm::ivec2 pixelSize,
              const std::vector<UiOverlayLine>& overlay = {});

private:
    ImFont* fontFor(float pixelSize) const;
    void drawElement(ImDrawList& list, const UiElement& element, const CanvasLayout& layout) const;
    void drawPanel(ImDrawList& list, const OverlayPanel& panel, const CanvasLayout& layout) const;

    ImGuiContext* context_ = nullptr;
    std::vector<ImFont*> fonts_;  // by increasing size
    const GameObject* pressed_ = nullptr;
    std::vector<OverlayPanel> panels_;
    bool ready_ = false;
};

}  // namespace mr
