/*
 * Start fixes the start time and the distance between the markers; Update turns the time since
 * then into a fraction of that distance and places the object there. Marker positions are read
 * again each frame but the length is not, so a marker moved on the way changes the pace and not
 * the duration.
 */
#include "menus/testers/LerpTest.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace mr::menus {

void LerpTest::describe(TypeBuilder<LerpTest>& t) {
    t.field("startMarker", &LerpTest::startMarker)
        .field("endMarker", &LerpTest::endMarker)
        .field("speed", &LerpTest::speed)
        .field("startTime", &LerpTest::startTime)
        .field("journeyLength", &LerpTest::journeyLength);
}

void LerpTest::Start() {
    startTime = static_cast<float>(engine().time().time());
    GameObject* from = startMarker.get();
    GameObject* to = endMarker.get();
    journeyLength = (from && to) ? glm::distance(from->transform().position(), to->transform().position()) : 0.0f;
}

void LerpTest::Update() {
    GameObject* from = startMarker.get();
    GameObject* to = endMarker.get();
    if (!from || !to) return;
    // Coinciding markers: the journey is over before it starts (no division by a zero length).
    const float covered = (static_cast<float>(engine().time().time()) - startTime) * speed;
    // With length 10 and speed 2, 3 seconds give 6 / 10 = 0.6; from 5 seconds on the clamp holds
    // it at 1.
    const float f = journeyLength > 0.0f ? std::clamp(covered / journeyLength, 0.0f, 1.0f) : 1.0f;
    const glm::vec3 a = from->transform().position();
    const glm::vec3 b = to->transform().position();
    transform().setPosition(a + (b - a) * f);
}

}  // namespace mr::menus
