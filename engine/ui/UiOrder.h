#pragma once
// Drawing order of the user interface, and the hit test that follows it, so what is drawn on top
// is also what takes a click.
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

#include <vector>

namespace mr {

class Button;
class Engine;
class GameObject;

struct UiElement {
    GameObject* object = nullptr;
    Rect rect;          // canvas pixels
    int sortOrder = 0;  // of the nearest Canvas on the object or above it (0 without one)
};

// Every active object with a RectTransform, bottom first: by sortOrder, then in hierarchy order
// (root objects in load order, a parent before its children, children in sibling order).
std::vector<UiElement> uiDrawOrder(const Engine& engine);

struct UiHit {
    GameObject* target = nullptr;  // the topmost element that catches clicks at the point
    Button* button = nullptr;      // the Button that handles it (on the target or above it), if any
};

// The topmost click-catching element at `canvasPoint`: an object with an enabled Button or an
// enabled Image that is a raycast target. An empty hit if there is none.
UiHit uiHitTest(const Engine& engine, glm::vec2 canvasPoint);

}  // namespace mr
