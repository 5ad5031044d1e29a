#pragma once
// The rect of a user-interface element, placed inside its parent's rect: `anchor` picks a point of
// the parent rect (0,0 top-left, 1,1 bottom-right), `anchoredPosition` goes from that point to this
// rect's centre, in pixels, and `size` is the rect's size in pixels. The object's local scale
// (x and y) scales the rect about its centre and everything below it. The parent rect is that of
// the nearest ancestor with a RectTransform; a root Canvas, or no such ancestor, means the whole
// canvas.
#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

namespace mr {

class RectTransform final : public Component {
public:
    static void describe(TypeBuilder<RectTransform>& t);

    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};

    // This element's rect in canvas pixels.
    Rect canvasRect() const;
};

// True if `object` carries a Canvas and no ancestor does.
bool isRootCanvas(const GameObject& object);

}  // namespace mr
