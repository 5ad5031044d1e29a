/*
 * Turns what the sandbox shows into a list of panels, and passes clicks and Escape back to it. The
 * list is rebuilt from the sandbox on each call, so nothing is kept here between frames. Its order
 * is the stacking order: banners, then the review sheet, the consent form and the ad. The click
 * test relies on this when it takes the last panel as the one on top.
 */
#include "frontend/SdkOverlays.h"

#include "engine/core/Engine.h"
#include "engine/ui/Rect.h"
#include "sdk/sandbox/Sandbox.h"
#include "sdk/sandbox/SandboxPlatform.h"

#include <cmath>
#include <string>

namespace mr {

namespace {

const glm::vec2 kCanvas{kCanvasWidth, kCanvasHeight};

std::string formatTitle(sdk::AdFormat format) {
    switch (format) {
    case sdk::AdFormat::Interstitial: return "Interstitial ad";
    case sdk::AdFormat::Rewarded: return "Rewarded video";
    case sdk::AdFormat::RewardedInterstitial: return "Rewarded interstitial";
    case sdk::AdFormat::AppOpen: return "App-open ad";
    }
    return "Ad";
}

// Rounds up, so a countdown shows 1 s until the time is really gone: 4.2 gives 5. The 1e-6 keeps
// float noise from adding a second: 5.0000001 still gives 5.
std::string seconds(double s) { return std::to_string(static_cast<int>(std::ceil(s - 1e-6))) + " s"; }

// Every overlay is opaque, as a real ad or sheet is: the harness's log beneath never reads through.
OverlayPanel adPanel(const sdk::ShownAd& ad) {
    OverlayPanel p;
    p.min = {0.0f, 0.0f};
    p.max = kCanvas;
    p.fill = 0x101A30FFu;
    p.border = 0x40C0FFFFu;
    p.titleSize = 52.0f;
    p.textTop = 480.0f;
    p.title = formatTitle(ad.format);
    p.lines.push_back("Ad unit");
    p.lines.push_back(ad.unit);
    p.lines.push_back("Sandbox ad: nothing is bought or sold");
    // A rewarded ad has a status line before and after the reward is earned. Another format has
    // one only while time is left, so the line goes away at zero.
    if (ad.rewarded) {
        p.lines.push_back(ad.rewardEarned ? "Reward earned: close to collect it" : "Reward in " + seconds(ad.secondsLeft));
    } else if (ad.secondsLeft > 0) {
        p.lines.push_back("Closes in " + seconds(ad.secondsLeft));
    }
    p.buttonMin = {kCanvasWidth - 200.0f, 40.0f};
    p.buttonMax = {kCanvasWidth - 40.0f, 130.0f};
    p.buttonLabel = "Close";
    return p;
}

OverlayPanel consentPanel() {
    OverlayPanel p;
    p.min = {60.0f, 380.0f};
    p.max = {kCanvasWidth - 60.0f, 940.0f};
    p.fill = 0xF4F4F4FFu;
    p.border = 0x606060FFu;
    p.textColour = 0x202020FFu;
    p.title = "Your privacy";
    p.lines = {"This game and its partners use data", "to show ads. Sandbox consent form."};
    p.buttonMin = {200.0f, 800.0f};
    p.buttonMax = {kCanvasWidth - 200.0f, 900.0f};
    p.buttonLabel = "Consent";
    return p;
}

OverlayPanel reviewPanel() {
    OverlayPanel p;
    p.min = {0.0f, kCanvasHeight - 420.0f};
    p.max = kCanvas;
    p.fill = 0xFFFFFFFFu;
    p.border = 0x808080FFu;
    p.textColour = 0x202020FFu;
    p.title = "Rate this game";
    p.lines = {"Store review sheet (sandbox)", "Tap to leave it"};
    p.buttonMin = {220.0f, kCanvasHeight - 150.0f};
    p.buttonMax = {kCanvasWidth - 220.0f, kCanvasHeight - 50.0f};
    p.buttonLabel = "Not now";
    return p;
}

OverlayPanel bannerPanel(const sdk::ShownBanner& b) {
    const glm::vec2 size{static_cast<float>(b.width * sdk::kPixelsPerDp), static_cast<float>(b.height * sdk::kPixelsPerDp)};
    // Starts centred at the top edge. Each case changes just the axis that differs, so Top needs
    // nothing and Center moves only y.
    float x = (kCanvasWidth - size.x) / 2.0f, y = 0.0f;
    switch (b.position) {
    case sdk::AdPosition::Top: break;
    case sdk::AdPosition::Bottom: y = kCanvasHeight - size.y; break;
    case sdk::AdPosition::TopLeft: x = 0; break;
    case sdk::AdPosition::TopRight: x = kCanvasWidth - size.x; break;
    case sdk::AdPosition::BottomLeft: x = 0, y = kCanvasHeight - size.y; break;
    case sdk::AdPosition::BottomRight: x = kCanvasWidth - size.x, y = kCanvasHeight - size.y; break;
    case sdk::AdPosition::Center: y = (kCanvasHeight - size.y) / 2.0f; break;
    }
    OverlayPanel p;
    p.min = {x, y};
    p.max = {x + size.x, y + size.y};
    p.fill = 0xE8F0FFFFu;
    p.border = 0x3070D0FFu;
    p.textColour = 0x203060FFu;
    p.titleSize = size.y >= 200.0f ? 40.0f : 30.0f;
    p.title = "Ad " + std::to_string(b.width) + "x" + std::to_string(b.height);
    p.lines.push_back(b.unit);
    return p;
}

// Points on any of the four edges count as inside.
bool inside(glm::vec2 point, glm::vec2 min, glm::vec2 max) {
    return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
}

}  // namespace

std::vector<OverlayPanel> sdkOverlayPanels(const Engine& engine) {
    std::vector<OverlayPanel> out;
    const sdk::Sandbox* sandbox = sdk::sandboxOf(engine);
    if (!sandbox) return out;
    // Pushed first, so that a banner lies under the other panels and is never the last entry while
    // one of them is up.
    for (const auto& b : sandbox->shownBanners()) out.push_back(bannerPanel(b));
    if (sandbox->reviewSheetShown()) out.push_back(reviewPanel());
    if (sandbox->consentFormShown()) out.push_back(consentPanel());
    if (auto ad = sandbox->shownAd()) out.push_back(adPanel(*ad));
    return out;
}

bool sdkOverlayShown(const Engine& engine) {
    const sdk::Sandbox* sandbox = sdk::sandboxOf(engine);
    // Banners are left out on purpose of this test: with only a banner up, clicks and Escape stay
    // with the game.
    return sandbox && (sandbox->shownAd() || sandbox->consentFormShown() || sandbox->reviewSheetShown());
}

bool sdkOverlayClick(Engine& engine, glm::vec2 canvasPoint) {
    if (!sdkOverlayShown(engine)) return false;
    const auto panels = sdkOverlayPanels(engine);
    // The list cannot be empty here: an overlay is shown, so at least one panel was pushed, and
    // after the banners.
    const OverlayPanel& top = panels.back();
    // The sandbox picks for itself which overlay to close, so its order must agree with the order
    // of the panels above. A click beside the button changes nothing but is still taken.
    if (!top.buttonLabel.empty() && inside(canvasPoint, top.buttonMin, top.buttonMax)) sdk::sandboxOf(engine)->closeTopOverlay();
    return true;
}

bool sdkOverlayEscape(Engine& engine) {
    if (!sdkOverlayShown(engine)) return false;
    // Returns the sandbox's own answer, unlike a click, which counts as taken whether or not
    // something closed.
    return sdk::sandboxOf(engine)->closeTopOverlay();
}

}  // namespace mr
