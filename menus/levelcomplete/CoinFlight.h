#pragma once
// Coins that fly to a coin display when its number goes up (a payout): the display's text is
// watched, and on a rise each coin of `coins` (small images kept hidden in the scene) sets off in
// turn from the centre of `from`, flies to the display and vanishes there with the coin sound.
// It never touches the payout: the display's number changing is all it reacts to, so every way
// coins are paid shows the same.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace mr::menus {

class CoinFlight : public Behaviour {
public:
    static void describe(TypeBuilder<CoinFlight>& t);

    WeakRef<Text> counter;              // the coin display whose number is watched
    WeakRef<GameObject> from;           // where the coins set off (its rect's centre)
    std::vector<WeakRef<GameObject>> coins;  // hidden until they fly; siblings under one parent
    WeakRef<AudioSource> sound;         // plays `landClip` as each coin lands
    std::shared_ptr<const AudioClip> landClip;
    float flightTime = 0.55f;  // seconds from `from` to the display
    float stagger = 0.07f;     // seconds between two coins setting off

    void OnEnable() override;
    void Update() override;

    bool flying() const { return flightStart_ >= 0.0; }
    // The number a text ends in ("Coins: 120" -> 120), if it holds one.
    static std::optional<long long> trailingNumber(const std::string& text);

private:
    void land(std::size_t index);

    std::optional<long long> seen_;
    double flightStart_ = -1.0;
    glm::vec2 start_{0.0f};  // in the coins' parent's rect, from its top-left corner
    glm::vec2 end_{0.0f};
    std::vector<bool> landed_;
};

}  // namespace mr::menus
