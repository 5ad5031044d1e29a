#pragma once
// What the SDK sandbox has on screen, as panels over the game: a shown full-screen ad (format,
// unit, countdown, close button; the rewarded kinds say when the reward is earned), the consent
// form, the review sheet, and every loaded banner view at its position and size. The player
// closes the overlay on top with its button or Escape.
#include "frontend/OverlayPanel.h"

#include <glm/vec2.hpp>

#include <vector>

namespace mr {

class Engine;

// Top last. Empty without the sandbox.
std::vector<OverlayPanel> sdkOverlayPanels(const Engine& engine);
// True when a full-screen overlay (ad, consent form, review sheet) is up.
bool sdkOverlayShown(const Engine& engine);
// A click at a canvas point while a full-screen overlay is up: its close button closes it; any
// click is taken by the overlay. False when no overlay is up (the game gets the click).
bool sdkOverlayClick(Engine& engine, glm::vec2 canvasPoint);
// Escape: closes the overlay on top; false when none is up.
bool sdkOverlayEscape(Engine& engine);

}  // namespace mr
