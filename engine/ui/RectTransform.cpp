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

glm::vec2 planarScale(const GameObject& o) {
    const glm::vec3& s = o.transform().localScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

Frame resolve(const GameObject& o, const RectTransform& rt);

Frame parentFrame(const GameObject& o) {
    for (const GameObject* a = o.parent(); a; a = a->parent()) {
        if (isRootCanvas(*a)) return {};
        if (const auto* rt = a->GetComponent<RectTransform>()) return resolve(*a, *rt);
    }
    return {};
}

Frame resolve(const GameObject& o, const RectTransform& rt) {
    if (isRootCanvas(o)) return {};
    if (rt.fillScreen) {
        const Screen& screen = o.engine().screen();
        return {screenRect(screen.width, screen.height), planarScale(o)};
    }
    const Frame parent = parentFrame(o);
    const glm::vec2 anchorPoint{parent.rect.x + rt.anchor.x * parent.rect.w, parent.rect.y + rt.anchor.y * parent.rect.h};
    const glm::vec2 centre = anchorPoint + rt.anchoredPosition * parent.scale;
    const glm::vec2 scale = parent.scale * planarScale(o);
    const glm::vec2 size = glm::abs(rt.size) * scale;
    return {Rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y}, scale};
}

}  // namespace

Rect screenRect(int width, int height) {
    if (width <= 0 || height <= 0) return kCanvasRect;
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

Rect RectTransform::canvasRect() const { return resolve(gameObject(), *this).rect; }

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchor", &RectTransform::anchor)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("size", &RectTransform::size)
        .field("fillScreen", &RectTransform::fillScreen);
}

}  // namespace mr
