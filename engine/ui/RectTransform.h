#pragma once
// The rect of a user-interface element, placed inside its parent's rect: `anchor` picks a point of
// the parent rect (0,0 top-left, 1,1 bottom-right), `anchoredPosition` goes from that point to this
// rect's centre, in pixels, and `size` is the rect's size in pixels. The object's local scale
// (x and y) scales the rect about its centre and everything below it. The parent rect is that of
// the nearest ancestor with a RectTransform; a root Canvas, or no such ancestor, means the whole
// canvas.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace mr {

class RectTransform final : public Component {
public:
    static void describe(TypeBuilder<RectTransform>& t);

    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};
    // The rect is the whole visible screen instead, in canvas pixels, whatever the parent: in a
    // window taller or wider than the canvas it reaches the window's edges (the heads-up display
    // sits there), while panels stay on the letterboxed canvas.
    bool fillScreen = false;

    // This element's rect in canvas pixels.
    Rect canvasRect() const;

private:
    // The rects this one is placed in: itself first, then each ancestor's RectTransform up to
    // (not including) the root canvas. Which objects carry a Canvas or a RectTransform, and who
    // is whose parent, change only with the engine's structure count; finding them takes a
    // dynamic_cast per component of every ancestor, while the rects' fields and scales are read
    // anew on every call.
    struct Link {
        const GameObject* object;
        const RectTransform* rect;
    };
    void findChain() const;

    mutable std::vector<Link> chain_;
    mutable bool onRootCanvas_ = false;  // this element's own object is the root canvas
    mutable std::uint64_t chainStructure_ = ~std::uint64_t{0};
};

// The screen's visible area in canvas pixels: the canvas, centred and scaled to fit, plus the bars
// beside it, for a screen of `width` x `height` pixels.
Rect screenRect(int width, int height);

// True if `object` carries a Canvas and no ancestor does.
bool isRootCanvas(const GameObject& object);

}  // namespace mr
