/*
 * Update compares the number at the end of the display's text with the last one seen, and a rise
 * fixes the two end points and stamps the start time. Each later frame places every coin from the
 * elapsed time alone, and land() hides those that arrive. OnEnable clears both the remembered
 * number and any flight under way.
 */
#include "menus/levelcomplete/CoinFlight.h"

#include "engine/audio/AudioClipField.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cctype>

namespace mr::menus {

namespace {

RectTransform* rectOf(GameObject* o) { return o ? o->GetComponent<RectTransform>() : nullptr; }

// The rect that a child's anchor (0,0) and position are measured in.
Rect parentRect(const GameObject& child) {
    for (const GameObject* p = child.parent(); p; p = p->parent()) {
        // Coins with no rect between them and the root canvas are measured in the whole canvas.
        if (isRootCanvas(*p)) break;
        if (const RectTransform* r = p->GetComponent<RectTransform>()) return r->canvasRect();
    }
    return kCanvasRect;
}

}  // namespace

void CoinFlight::describe(TypeBuilder<CoinFlight>& t) {
    t.field("counter", &CoinFlight::counter)
        .field("from", &CoinFlight::from)
        .field("coins", &CoinFlight::coins)
        .field("sound", &CoinFlight::sound)
        .field(audioClipField("landClip", &CoinFlight::landClip))
        .field("flightTime", &CoinFlight::flightTime)
        .field("stagger", &CoinFlight::stagger);
}

std::optional<long long> CoinFlight::trailingNumber(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
    // At most 15 digits, which a long long holds with room to spare.
    if (begin == end || end - begin > 15) return std::nullopt;
    long long value = 0;
    for (std::size_t i = begin; i < end; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

void CoinFlight::OnEnable() {
    // Whatever the display shows when it appears is where counting starts: no flight for it.
    seen_.reset();
    flightStart_ = -1.0;
    for (const auto& coin : coins) {
        if (GameObject* o = coin.get()) o->SetActive(false);
    }
}

// landed_ gets its size at take-off, so `coins` must keep its length during a flight.
void CoinFlight::land(std::size_t index) {
    landed_[index] = true;
    if (GameObject* o = coins[index].get()) o->SetActive(false);
    if (AudioSource* source = sound.get(); source && landClip) source->PlayOneShot(landClip);
}

void CoinFlight::Update() {
    const Text* display = counter.get();
    const std::optional<long long> now = display ? trailingNumber(display->text) : std::nullopt;
    // The first number after enabling only sets the baseline. A further rise in mid-flight sends
    // all the coins off again from the start.
    if (now && seen_ && *now > *seen_ && !coins.empty()) {
        GameObject* first = coins.front().get();
        RectTransform* source = rectOf(from.get());
        RectTransform* target = display->gameObject().GetComponent<RectTransform>();
        if (first && source && target) {
            const Rect parent = parentRect(*first);
            start_ = source->canvasRect().centre() - glm::vec2(parent.x, parent.y);
            end_ = target->canvasRect().centre() - glm::vec2(parent.x, parent.y);
            flightStart_ = engine().time().unscaledTime();
            landed_.assign(coins.size(), false);
        }
    }
    // A text without a number leaves the last one standing.
    if (now) seen_ = now;
    if (!flying()) return;

    // Real time: the panel's ads may stop the game's clock, the coins still arrive.
    const double elapsed = engine().time().unscaledTime() - flightStart_;
    bool allLanded = true;
    for (std::size_t i = 0; i < coins.size(); ++i) {
        if (landed_[i]) continue;
        allLanded = false;
        GameObject* o = coins[i].get();
        RectTransform* rect = rectOf(o);
        // By default coin 2 leaves at 0.14 s and lands at 0.69 s; the floor of 0.01 prevents a
        // division by zero.
        const double t = (elapsed - stagger * static_cast<double>(i)) / std::max(flightTime, 0.01f);
        // A missing coin counts as landed, or the flight would never end.
        if (!o || !rect) {
            landed_[i] = true;
            continue;
        }
        if (t < 0.0) continue;
        if (t >= 1.0) {
            land(i);
            continue;
        }
        const float s = static_cast<float>(t);
        // An arc: out and up first, then down into the display.
        const glm::vec2 straight = start_ + (end_ - start_) * (s * s * (3.0f - 2.0f * s));
        rect->anchor = {0.0f, 0.0f};
        // The lift is zero at both ends and greatest half-way: 120 * 4 * 0.5 * 0.5 = 120 units.
        rect->anchoredPosition = straight + glm::vec2(0.0f, -120.0f * 4.0f * s * (1.0f - s));
        if (!o->activeSelf()) o->SetActive(true);
    }
    // Ends on the pass that finds every coin already landed, one frame after the last landing.
    if (allLanded) flightStart_ = -1.0;
}

}  // namespace mr::menus
