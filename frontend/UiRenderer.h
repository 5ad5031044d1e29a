#pragma once
// Draws the engine's user interface with Dear ImGui's draw lists: every active element at its
// canvas rect mapped into the window (images with their fill fraction, texts in the UI font),
// in the engine's own draw order. ImGui only draws here; clicks are hit-tested by the engine.
#include "frontend/CanvasLayout.h"
#include "frontend/OverlayPanel.h"
#include "frontend/PixelRect.h"
#include "frontend/SolidRectPainter.h"

#include <glm/vec2.hpp>

#include <deque>
#include <memory>
#include <string>
#include <vector>

struct ImGuiContext;
struct ImFont;
struct ImDrawList;
struct ImDrawCmd;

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
    // draw() in two steps, so that what is drawn below the interface can leave out the pixels it
    // will cover: prepare() lays the interface out, render() draws it into the bound framebuffer.
    void prepare(const Engine& engine, const CanvasLayout& layout, glm::ivec2 pixelSize,
                 const std::vector<UiOverlayLine>& overlay = {});
    void render();
    // Pixels the prepared interface paints over with opaque colour, whatever lies below them.
    const std::vector<PixelRect>& opaqueCover() const { return cover_; }

    // Images wholly opaque (after a button's tint) are painted as solid rectangles, without
    // texture or blending: the same pixels at a third of the cost on a software rasteriser. Off,
    // ImGui draws them as it draws everything else.
    void setSolidImages(bool on) { solidImages_ = on; }

private:
    // One opaque image, painted when ImGui's draw list reaches it.
    struct SolidImage {
        const UiRenderer* renderer;
        glm::vec2 frameSize;
        glm::vec2 min, max;
        glm::vec4 colour;
    };
    static void paintSolidImage(const ImDrawList* list, const ImDrawCmd* command);

    ImFont* fontFor(float pixelSize) const;
    void drawElement(ImDrawList& list, const UiElement& element, const CanvasLayout& layout);
    void addImage(ImDrawList& list, glm::vec2 min, glm::vec2 max, unsigned colour);
    void drawPanel(ImDrawList& list, const OverlayPanel& panel, const CanvasLayout& layout) const;

    ImGuiContext* context_ = nullptr;
    std::vector<ImFont*> fonts_;  // by increasing size
    const GameObject* pressed_ = nullptr;
    std::vector<OverlayPanel> panels_;
    std::unique_ptr<SolidRectPainter> painter_;
    bool solidImages_ = true;
    glm::ivec2 frameSize_{0, 0};       // of the prepared frame
    std::deque<SolidImage> solids_;    // of the prepared frame; the draw list points into it
    std::vector<PixelRect> cover_;     // of the prepared frame
    bool prepared_ = false;
    bool ready_ = false;
};

}  // namespace mr
