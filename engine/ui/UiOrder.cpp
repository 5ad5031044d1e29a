/*
 * Walks each root object's tree depth-first to list the elements with a rect, then sorts them by
 * sortOrder into drawing order. The hit test reads that list from the back, so its first match is
 * the topmost element, and then climbs from there to find the button that handles the click.
 */
#include "engine/ui/UiOrder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace mr {
namespace {

void collect(GameObject& o, int sortOrder, std::vector<UiElement>& out) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    // The parameter is passed by value, so a canvas changes the order for its own subtree and not
    // for its siblings. A disabled canvas leaves the inherited value.
    if (const auto* canvas = o.GetComponent<Canvas>(); canvas && canvas->enabled()) sortOrder = canvas->sortOrder;
    if (const auto* rt = o.GetComponent<RectTransform>()) out.push_back({&o, rt->canvasRect(), sortOrder});
    for (GameObject* child : o.children()) collect(*child, sortOrder, out);
}

bool catchesClicks(const GameObject& o) {
    if (const auto* b = o.GetComponent<Button>(); b && b->enabled()) return true;
    const auto* image = o.GetComponent<Image>();
    return image && image->enabled() && image->raycastTarget;
}

Button* handlerOf(GameObject* o) {
    // Starts at the object itself and passes over a disabled button to one further up.
    for (; o; o = o->parent()) {
        if (auto* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
    }
    return nullptr;
}

}  // namespace

std::vector<UiElement> uiDrawOrder(const Engine& engine) {
    std::vector<UiElement> out;
    for (const auto& o : engine.objects()) {
        if (!o->parent()) collect(*o, 0, out);
    }
    // Must be stable: elements of equal order keep the parent-before-child sequence of the walk.
    std::stable_sort(out.begin(), out.end(), [](const UiElement& a, const UiElement& b) { return a.sortOrder < b.sortOrder; });
    return out;
}

UiHit uiHitTest(const Engine& engine, glm::vec2 canvasPoint) {
    const std::vector<UiElement> order = uiDrawOrder(engine);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!it->rect.contains(canvasPoint) || !catchesClicks(*it->object)) continue;
        return {it->object, handlerOf(it->object)};
    }
    return {};
}

}  // namespace mr
