/*
 * Works out where an element lies on the canvas by placing rects from the outermost inwards.
 * findChain caches which RectTransforms take part, and canvasRect rebuilds that chain when the
 * engine's structure count has changed. Each placement yields a Frame whose rect and accumulated
 * scale feed the next one.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace mr {
namespace {

struct Frame {
    Rect rect = kCanvasRect;
    glm::vec2 scale{1.0f, 1.0f};  // accumulated scale of the ancestors, applied to offsets and sizes
};

// Absolute values keep widths and heights from going negative on mirrored objects.
glm::vec2 planarScale(const GameObject& o) {
    const glm::vec3& s = o.transform().localScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

// The scale restarts from this object's own, so the scales of its ancestors have no effect below
// it.
Frame wholeScreen(const GameObject& o) {
    const Screen& screen = o.engine().screen();
    return {screenRect(screen.width, screen.height), planarScale(o)};
}

// The frame of `rt` on `o` placed inside `parent`.
Frame placedIn(const Frame& parent, const GameObject& o, const RectTransform& rt) {
    const glm::vec2 anchorPoint{parent.rect.x + rt.anchor.x * parent.rect.w, parent.rect.y + rt.anchor.y * parent.rect.h};
    // The offset takes only the parent's scale, while the size also takes the object's own. On the
    // bare canvas, a centred element with offset x 10, width 100 and scale 2 has its centre at 370
    // and its left edge at 270.
    const glm::vec2 centre = anchorPoint + rt.anchoredPosition * parent.scale;
    const glm::vec2 scale = parent.scale * planarScale(o);
    const glm::vec2 size = glm::abs(rt.size) * scale;
    return {Rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y}, scale};
}

}  // namespace

Rect screenRect(int width, int height) {
    if (width <= 0 || height <= 0) return kCanvasRect;
    // The smaller ratio fits the whole canvas. For 1440 x 3200 it is 2, giving a 720 x 1600 area
    // whose top is at -160.
    const float scale = std::min(static_cast<float>(width) / kCanvasWidth, static_cast<float>(height) / kCanvasHeight);
    const float w = static_cast<float>(width) / scale;
    const float h = static_cast<float>(height) / scale;
    return {(kCanvasWidth - w) * 0.5f, (kCanvasHeight - h) * 0.5f, w, h};
}

bool isRootCanvas(const GameObject& object) {
    if (!object.GetComponent<Canvas>()) return false;
    for (const GameObject* a = object.parent(); a; a = a->parent()) {
        if (a->GetComponent<Canvas>()) return false;
    }
    return true;
}

void RectTransform::findChain() const {
    const GameObject& self = gameObject();
    // Only the topmost object that carries a Canvas is a root canvas.
    const GameObject* root = nullptr;
    for (const GameObject* a = &self; a; a = a->parent()) {
        if (a->GetComponent<Canvas>()) root = a;
    }
    onRootCanvas_ = root == &self;
    chain_.clear();
    chain_.push_back({&self, this});
    for (const GameObject* a = self.parent(); a && a != root && !onRootCanvas_; a = a->parent()) {
        if (const auto* rt = a->GetComponent<RectTransform>()) chain_.push_back({a, rt});
    }
    // The links are raw pointers, so this count must be compared before they are followed.
    chainStructure_ = self.engine().structureCount();
}

Rect RectTransform::canvasRect() const {
    if (chainStructure_ != engine().structureCount()) findChain();
    // A root canvas ignores its own rect fields, fillScreen included.
    if (onRootCanvas_) return kCanvasRect;
    // The nearest whole-screen rect places everything below it; without one the canvas does.
    std::size_t top = 0;
    while (top < chain_.size() && !chain_[top].rect->fillScreen) ++top;
    Frame frame = top < chain_.size() ? wholeScreen(*chain_[top].object) : Frame{};
    // Runs from the link just below the top one down to this element; if the element itself fills
    // the screen, top is 0 and nothing is placed.
    for (std::size_t i = top; i-- > 0;) frame = placedIn(frame, *chain_[i].object, *chain_[i].rect);
    return frame.rect;
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchor", &RectTransform::anchor)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("size", &RectTransform::size)
        .field("fillScreen", &RectTransform::fillScreen);
}

}  // namespace mr
