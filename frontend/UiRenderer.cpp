/*
 * Draws the canvas's images and texts, the overlay panels and the notice lines through an ImGui
 * context of its own. prepare() records them into ImGui's draw lists and render() sends those to
 * the bound framebuffer. Opaque images can take another way: a callback in the list has
 * SolidRectPainter paint them, and prepare() notes in cover_ the pixels they surely fill. The
 * recorded callbacks point into solids_, so it must stay untouched between prepare() and render().
 * The constructor, the destructor, prepare() and render() each make context_ current and then put
 * back the caller's context.
 */
#include "frontend/UiRenderer.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiOrder.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <utility>

#ifndef MORPHRACE_UI_FONT
#define MORPHRACE_UI_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace mr {

namespace {

// Sizes the font is baked at; a text uses the smallest at least as large as it needs, scaled down.
constexpr float kBakedSizes[] = {16.0f, 32.0f, 64.0f, 128.0f};

// Latin-1, arrows, the ellipsis, the multiplication sign and stars (for ratings).
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2026, 0x2026, 0x2190, 0x2193, 0x2605, 0x2606, 0};

// A factor per channel; the default of all ones leaves a colour as it is.
struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
};

ImU32 toImColor(const Color& c, const Tint& tint = {}) {
    // Clamps after the tint is applied, then rounds to the nearest step: 0.5 becomes 128, and 1.2
    // becomes 255.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(channel(c.r * tint.r), channel(c.g * tint.g), channel(c.b * tint.b), channel(c.a * tint.a));
}

// How a Button on the element's object tints its image, as buttons commonly do: its normal colour,
// darker while pressed, faded while not interactable.
Tint buttonTint(const GameObject& object, bool pressed) {
    Tint t;
    const auto* button = object.GetComponent<Button>();
    if (!button || !button->enabled()) return t;
    t = {button->normalColor.r, button->normalColor.g, button->normalColor.b, button->normalColor.a};
    // Not being interactable wins over being pressed. A white button turns to 199 per colour
    // channel in both cases, but here alpha also drops to 128, and a translucent image takes
    // ImGui's blended path in addImage().
    if (!button->interactable) {
        t.r *= 0.78f;
        t.g *= 0.78f;
        t.b *= 0.78f;
        t.a *= 0.5f;
    } else if (pressed) {
        t.r *= 0.78f;
        t.g *= 0.78f;
        t.b *= 0.78f;
    }
    return t;
}

// Splits `text` into lines that fit `width` pixels at `size` (words longer than a line are broken).
std::vector<std::string_view> wrapLines(ImFont& font, float size, std::string_view text, float width) {
    // The views point into `text`, so they are good only as long as it lives unchanged.
    std::vector<std::string_view> lines;
    const float scale = size / font.FontSize;
    std::size_t start = 0;
    // The test is <= so that an empty text, or one that ends in a newline, still yields its last,
    // empty line: "a\n" gives "a" and "".
    while (start <= text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        const char* p = text.data() + start;
        const char* lineEnd = text.data() + end;
        if (p == lineEnd) lines.emplace_back(p, 0);
        while (p < lineEnd) {
            // A width of zero or less turns wrapping off, and only newlines split the text.
            const char* cut = width > 0 ? font.CalcWordWrapPositionA(scale, p, lineEnd, width) : lineEnd;
            if (cut == p) ++cut;  // always make progress
            // Spaces at a break are dropped on both sides of it, so they add no width when lines
            // are centred or set to the right. Spaces that open a paragraph are kept.
            std::string_view line(p, static_cast<std::size_t>(cut - p));
            while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
            lines.push_back(line);
            p = cut;
            while (p < lineEnd && *p == ' ') ++p;
        }
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace

UiRenderer::UiRenderer(Log& log, const std::string& fontFile) {
    IMGUI_CHECKVERSION();
    // Put back at the end, so that creating this renderer does not change which context the caller
    // works with.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Without these names ImGui does not use its default settings and log files in the working
    // directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;

    const std::string file = fontFile.empty() ? std::string(MORPHRACE_UI_FONT) : fontFile;
    std::error_code ec;
    // Tested first because ImGui can assert on a font file it cannot open. With the error code, a
    // path that cannot be examined counts as missing instead of throwing.
    if (std::filesystem::is_regular_file(file, ec)) {
        for (float size : kBakedSizes) {
            ImFontConfig config;
            config.OversampleH = size < 32.0f ? 2 : 1;
            config.OversampleV = 1;
            config.PixelSnapH = true;
            // Fonts are added in the rising order of kBakedSizes, which fontFor() relies on. ImGui
            // keeps the pointer to the glyph ranges until it builds the atlas, so the ranges must
            // outlive this function.
            if (ImFont* f = io.Fonts->AddFontFromFileTTF(file.c_str(), size, &config, kGlyphRanges)) fonts_.push_back(f);
        }
    }
    // From here on fonts_ holds at least one font, so fontFor() can take back() without a check.
    if (fonts_.empty()) {
        log.warning("render: UI font " + file + " not found; texts use the built-in font");
        fonts_.push_back(io.Fonts->AddFontDefault());
    }
    ready_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!ready_) log.error("render: the ImGui OpenGL back end did not start; the UI will not be drawn");
    painter_ = std::make_unique<SolidRectPainter>(log);
    ImGui::SetCurrentContext(previous);
}

UiRenderer::~UiRenderer() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    // The back end must shut down while its context still exists and is current, since its state
    // is reached through it.
    if (ready_) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
    // If the caller's context was this one, it is gone now, and none is made current rather than a
    // dangling one.
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

// Takes the first that is large enough: 20 pixels use the 32 bake. Past the largest there is
// nothing to scale down, so 200 pixels scale the 128 bake up.
ImFont* UiRenderer::fontFor(float pixelSize) const {
    for (ImFont* f : fonts_) {
        if (f->FontSize >= pixelSize) return f;
    }
    return fonts_.back();
}

namespace {

// The scissor box ImGui's OpenGL back end sets for a clip rect, in frame pixels from the top-left
// corner (the back end truncates, and so must anything that draws in its place).
PixelRect scissorOf(const ImVec4& clip, int frameHeight) {
    // An empty or inverted clip gives an empty rect, which callers take as nothing to paint.
    if (clip.z <= clip.x || clip.w <= clip.y) return {};
    const int x = static_cast<int>(clip.x);
    const int w = static_cast<int>(clip.z - clip.x);
    const int h = static_cast<int>(clip.w - clip.y);
    // Truncated in GL's bottom-up coordinates and only then turned back, because the two
    // directions round differently. In a frame 100 high, a clip from 10.5 to 50.5 has h = 40 and
    // glY = 49, so its top row is 11; truncating 10.5 directly would give 10.
    const int glY = static_cast<int>(static_cast<float>(frameHeight) - clip.w);
    return {x, frameHeight - glY - h, w, h};
}

// Whole pixels whose centres lie inside [from, to), leaving out any the rasteriser could round
// either way.
std::pair<int, int> surelyCovered(float from, float to) {
    constexpr float kMargin = 1.0f / 64.0f;  // well above the rasteriser's sub-pixel step and float error
    // Returns first and one past last. From 10 to 20 gives 10 and 20; from 10.5 gives 11, as the
    // centre of pixel 10 lies right on the edge. A very thin span can end before it starts, which
    // intersect() turns into an empty rect.
    return {static_cast<int>(std::ceil(from - 0.5f + kMargin)), static_cast<int>(std::floor(to - 0.5f - kMargin)) + 1};
}

// Rects that merely touch, or have a side of zero or less, give an empty result.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return x0 < x1 && y0 < y1 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

}  // namespace

// Called by ImGui's back end during render(), at the image's place in the drawing order. The back
// end does not apply the clip rect for a callback, so the scissor is set here.
void UiRenderer::paintSolidImage(const ImDrawList* /*list*/, const ImDrawCmd* command) {
    const auto& solid = *static_cast<const SolidImage*>(command->UserCallbackData);
    const int frameHeight = static_cast<int>(solid.frameSize.y);
    const PixelRect scissor = scissorOf(command->ClipRect, frameHeight);
    if (scissor.empty()) return;
    // PixelRect counts rows from the top and glScissor from the bottom, hence the flip.
    glScissor(scissor.x, frameHeight - scissor.y - scissor.h, scissor.w, scissor.h);
    solid.renderer->painter_->paint(solid.frameSize, solid.min, solid.max, solid.colour);
}

void UiRenderer::addImage(ImDrawList& list, glm::vec2 min, glm::vec2 max, unsigned colour) {
    const unsigned alpha = (colour >> IM_COL32_A_SHIFT) & 0xFF;
    // The painter does not blend, so only full alpha may go through it. Anything else, or a
    // painter without its shader, falls back to a plain ImGui rectangle, which adds nothing to
    // cover_.
    if (!solidImages_ || alpha != 255 || !painter_->ready()) {
        list.AddRectFilled({min.x, min.y}, {max.x, max.y}, colour);
        return;
    }
    const auto channel = [colour](int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; };
    solids_.push_back({this, glm::vec2(frameSize_), min, max,
                       {channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT), 1.0f}});
    // The list keeps this address until render(), so solids_ must not move its elements while it
    // grows.
    list.AddCallback(&UiRenderer::paintSolidImage, &solids_.back());
    // The painter leaves another program bound and blending off; the next ImGui command would draw
    // wrongly without its state set anew.
    list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    const ImVec2 clipMin = list.GetClipRectMin(), clipMax = list.GetClipRectMax();
    const auto [x0, x1] = surelyCovered(min.x, max.x);
    const auto [y0, y1] = surelyCovered(min.y, max.y);
    // Cut to the same scissor box that paintSolidImage() will use, so no pixel is listed that the
    // clip keeps from being painted.
    const PixelRect covered = intersect({x0, y0, x1 - x0, y1 - y0}, scissorOf({clipMin.x, clipMin.y, clipMax.x, clipMax.y}, frameSize_.y));
    if (!covered.empty()) cover_.push_back(covered);
}

void UiRenderer::drawElement(ImDrawList& list, const UiElement& element, const CanvasLayout& layout) {
    const GameObject& object = *element.object;
    const Rect& rect = element.rect;
    const glm::vec2 topLeft = layout.toWindow({rect.x, rect.y});
    const glm::vec2 size{rect.w * layout.scale, rect.h * layout.scale};

    if (const auto* image = object.GetComponent<Image>(); image && image->enabled()) {
        float width = size.x;
        // Only the width shrinks, so the bar empties towards its left edge; at an amount of zero
        // nothing is drawn.
        if (image->fillMethod == Image::FillMethod::Horizontal) width *= image->fillAmount();
        if (width > 0 && size.y > 0) {
            addImage(list, topLeft, {topLeft.x + width, topLeft.y + size.y}, toImColor(image->color, buttonTint(object, pressed_ == &object)));
        }
    }
    if (const auto* text = object.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
        // The floor of 1 keeps a zero or negative font size from giving an empty or negative
        // scale.
        const float pixelSize = std::max(text->fontSize, 1.0f) * layout.scale;
        ImFont* font = fontFor(pixelSize);
        const std::vector<std::string_view> lines = wrapLines(*font, pixelSize, text->text, size.x);
        const float lineHeight = pixelSize;
        // Centres the block of lines in the rect: two lines of 20 in a height of 100 start 30
        // down. A block taller than the rect gets a negative offset and spills equally above and
        // below.
        float y = topLeft.y + (size.y - lineHeight * static_cast<float>(lines.size())) * 0.5f;
        const ImU32 colour = toImColor(text->color);
        for (std::string_view line : lines) {
            const float w = font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
            float x = topLeft.x;
            if (text->alignment == Text::Alignment::Center) x += (size.x - w) * 0.5f;
            else if (text->alignment == Text::Alignment::Right) x += size.x - w;
            // Only the drawn position is rounded to whole pixels. y itself keeps its fraction, so
            // rounding errors do not add up from line to line.
            list.AddText(font, pixelSize, {std::round(x), std::round(y)}, colour, line.data(), line.data() + line.size());
            y += lineHeight;
        }
    }
}

namespace {

bool onWholeScreen(const GameObject& object) {
    // Starts with the object itself, so fillScreen on it or on any ancestor is enough.
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const auto* rt = o->GetComponent<RectTransform>(); rt && rt->fillScreen) return true;
    }
    return false;
}

}  // namespace

void UiRenderer::drawPanel(ImDrawList& list, const OverlayPanel& panel, const CanvasLayout& layout) const {
    // Panel colours are written 0xRRGGBBAA; ImGui packs them the other way round.
    const auto colour = [](std::uint32_t rgba) {
        return IM_COL32((rgba >> 24) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF);
    };
    const glm::vec2 min = layout.toWindow(panel.min), max = layout.toWindow(panel.max);
    list.AddRectFilled({min.x, min.y}, {max.x, max.y}, colour(panel.fill));
    // The border shrinks with the canvas but never below one pixel, so it stays visible at small
    // scales.
    list.AddRect({min.x, min.y}, {max.x, max.y}, colour(panel.border), 0.0f, 0, std::max(1.0f, 3.0f * layout.scale));
    const float titleSize = panel.titleSize * layout.scale;
    const float lineSize = panel.titleSize * 0.62f * layout.scale;
    const float pad = 24.0f * layout.scale;
    float y = min.y + panel.textTop * layout.scale;
    // At scale 1, a title of 30 makes any panel lower than 90 small.
    const bool small = max.y - min.y < 3.0f * titleSize;  // a banner strip: title and one line side by side
    if (!panel.title.empty()) {
        list.AddText(fontFor(titleSize), titleSize, {min.x + pad, small ? min.y + (max.y - min.y - titleSize) / 2 : y},
                     colour(panel.textColour), panel.title.c_str());
        y += titleSize * 1.5f;
    }
    for (const std::string& line : panel.lines) {
        // In a small panel y plays no part and each line lands on the same spot, so such a panel
        // can carry just one.
        const ImVec2 at = small ? ImVec2(min.x + (max.x - min.x) * 0.45f, min.y + (max.y - min.y - lineSize) / 2) : ImVec2(min.x + pad, y);
        list.AddText(fontFor(lineSize), lineSize, at, colour(panel.textColour), line.c_str());
        y += lineSize * 1.4f;
    }
    if (!panel.buttonLabel.empty()) {
        const glm::vec2 bMin = layout.toWindow(panel.buttonMin), bMax = layout.toWindow(panel.buttonMax);
        list.AddRectFilled({bMin.x, bMin.y}, {bMax.x, bMax.y}, IM_COL32(70, 150, 240, 255), 8.0f * layout.scale);
        ImFont* font = fontFor(lineSize);
        const ImVec2 extent = font->CalcTextSizeA(lineSize, FLT_MAX, 0.0f, panel.buttonLabel.c_str());
        // Centred by the measured label; one wider than the button sticks out equally on both
        // sides.
        list.AddText(font, lineSize, {(bMin.x + bMax.x - extent.x) / 2, (bMin.y + bMax.y - extent.y) / 2}, IM_COL32(255, 255, 255, 255),
                     panel.buttonLabel.c_str());
    }
}

void UiRenderer::draw(const Engine& engine, const CanvasLayout& layout, glm::ivec2 pixelSize,
                      const std::vector<UiOverlayLine>& overlay) {
    prepare(engine, layout, pixelSize, overlay);
    render();
}

void UiRenderer::render() {
    // prepared_ stays set after drawing, so the same frame can be rendered again until the next
    // prepare().
    if (!prepared_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ImGui::SetCurrentContext(previous);
}

void UiRenderer::prepare(const Engine& engine, const CanvasLayout& layout, glm::ivec2 pixelSize,
                         const std::vector<UiOverlayLine>& overlay) {
    // Cleared before the ready_ test, so a prepare() that stops early leaves no cover from the
    // last frame. The old draw lists still point into solids_, and prepared_ = false keeps
    // render() from using them.
    solids_.clear();
    cover_.clear();
    prepared_ = false;
    if (!ready_) return;
    frameSize_ = pixelSize;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // The display size is in framebuffer pixels and the scale is 1, so ImGui's coordinates are
    // frame pixels. scissorOf() and cover_ depend on that.
    io.DisplaySize = ImVec2(static_cast<float>(pixelSize.x), static_cast<float>(pixelSize.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = 1.0f / 60.0f;  // ImGui animates nothing we draw; a fixed step keeps frames repeatable
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Nothing of the canvas spills onto the bars beside it, except what is laid out on the whole
    // screen (the heads-up display at the window's edges).
    const glm::vec2 canvasMin = layout.toWindow({0.0f, 0.0f});
    const glm::vec2 canvasMax = layout.toWindow({kCanvasWidth, kCanvasHeight});
    const ImVec2 screenMax{static_cast<float>(pixelSize.x), static_cast<float>(pixelSize.y)};
    // Elements are recorded in the order given, so a later one covers those before it.
    for (const UiElement& element : uiDrawOrder(engine)) {
        if (onWholeScreen(*element.object)) {
            list.PushClipRect({0.0f, 0.0f}, screenMax, false);
        } else {
            list.PushClipRect({canvasMin.x, canvasMin.y}, {canvasMax.x, canvasMax.y}, false);
        }
        drawElement(list, element, layout);
        list.PopClipRect();
    }
    // Overlays of the ads and services stand-ins stay on the canvas.
    list.PushClipRect({canvasMin.x, canvasMin.y}, {canvasMax.x, canvasMax.y}, false);
    // Panels are listed with the top one last, and they lie over the whole canvas because they are
    // recorded after its elements.
    for (const OverlayPanel& panel : panels_) drawPanel(list, panel, layout);
    list.PopClipRect();

    if (!overlay.empty()) {
        ImDrawList& top = *ImGui::GetForegroundDrawList();
        ImFont* font = fontFor(16.0f);
        float y = 6.0f;
        // Long lines wrap inside the window, so a notice is read whole on a narrow phone screen.
        const float wrap = std::max(40.0f, static_cast<float>(pixelSize.x) - 14.0f);
        for (const UiOverlayLine& line : overlay) {
            const ImVec2 extent = font->CalcTextSizeA(16.0f, FLT_MAX, wrap, line.text.c_str());
            // The box reaches 3 pixels past the text on either side. In a window 360 wide, wrap is
            // 346, so the box ends at 356 at most, leaving the same 4 pixels as on the left.
            top.AddRectFilled({4.0f, y - 2.0f}, {10.0f + extent.x, y + extent.y + 2.0f}, IM_COL32(0, 0, 0, 170));
            top.AddText(font, 16.0f, {7.0f, y}, IM_COL32(255, 255, 160, 255), line.text.c_str(), nullptr, wrap);
            // The step of 6 leaves 2 pixels free between one box and the next, as each reaches 2
            // above and below its text.
            y += extent.y + 6.0f;
        }
    }
    // This only closes the draw lists; the drawing is done in render(). The data stays valid until
    // the next NewFrame() on this context.
    ImGui::Render();
    prepared_ = true;
    ImGui::SetCurrentContext(previous);
}

}  // namespace mr
