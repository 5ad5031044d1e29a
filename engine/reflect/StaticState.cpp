/*
 * Keeps a registry of named classes whose fields are pairs of closures that read and write live
 * state as JSON. Registration goes through add, which hands back a builder that appends fields to
 * the class. Lookup takes two steps, find for the class and then field for the member, and both
 * are linear scans that give null for an unknown name. The two-argument constructor fills the
 * registry with the engine's own classes.
 */
#include "engine/reflect/StaticState.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace mr {

// The pointer aims into the fields vector, so registering another field on this class may
// invalidate it. If a name was registered twice, the first entry wins.
const StaticField* StaticClass::field(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

StaticClassBuilder StaticRegistry::add(std::string className) {
    for (auto& c : classes_) {
        if (c->name == className) return StaticClassBuilder(*c);
    }
    // Each class has its own heap allocation, so builders and pointers from find stay valid when
    // the vector grows.
    classes_.push_back(std::make_unique<StaticClass>());
    classes_.back()->name = std::move(className);
    return StaticClassBuilder(*classes_.back());
}

const StaticClass* StaticRegistry::find(std::string_view className) const {
    for (const auto& c : classes_) {
        if (c->name == className) return c.get();
    }
    return nullptr;
}

std::vector<std::string> StaticRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& c : classes_) out.push_back(c->name);
    return out;
}

// The closures hold time and screen by reference and read them at each call, so both must outlive
// the registry.
StaticRegistry::StaticRegistry(Time& time, Screen& screen) {
    // The float codec with the range in its message: 1e300 is a number, just not a time scale.
    const auto floatCodec = reflect_detail::codecFor<float>();
    // A copy, so the new message and write function leave the shared float codec unchanged.
    auto timeScaleCodec = std::make_shared<ValueCodec>(*floatCodec);
    timeScaleCodec->expected = "a time scale from 0 to " + nlohmann::json(Time::kMaximumTimeScale).dump();
    // Captures the text rather than timeScaleCodec, since a codec whose own closure held its
    // shared_ptr would never be freed.
    timeScaleCodec->write = [floatCodec, expected = timeScaleCodec->expected](void* v, const nlohmann::json& in, const RefResolver& refs,
                                                                             FieldError& error) {
        if (floatCodec->write(v, in, refs, error)) return true;
        error = reflect_detail::mismatch(expected, in);
        return false;
    };
    add("Time")
        .custom("timeScale", timeScaleCodec, [&time] { return time.timeScale(); },
                  [&time](float v) -> std::string {
                      // Second check, for numbers that fit a float but are not valid scales; a
                      // non-empty text refuses the value before time changes.
                      if (!Time::validTimeScale(v)) {
                          return "expected a time scale from 0 to " + nlohmann::json(Time::kMaximumTimeScale).dump();
                      }
                      time.setTimeScale(v);
                      return {};
                  })
        .readOnly("time", [&time] { return time.time(); })
        .readOnly("unscaledTime", [&time] { return time.unscaledTime(); })
        .readOnly("realtimeSinceStartup", [&time] { return time.realtimeSinceStartup(); })
        .readOnly("frameCount", [&time] { return time.frameCount(); })
        .readOnly("deltaTime", [&time] { return time.deltaTime(); })
        .readOnly("unscaledDeltaTime", [&time] { return time.unscaledDeltaTime(); })
        .readOnly("fixedDeltaTime", [&time] { return time.fixedDeltaTime(); });
    // The wall clock as the services layer reads it, in ISO 8601 text with milliseconds.
    add("Clock")
        .readOnly("utcNow", [&time] { return time.utcNow(); })
        .readOnly("localNow", [&time] { return toIso8601Local(time.utcNow(), time.localOffsetMinutes()); });

    const EnumNameList<ScreenOrientation> orientations = {{"Portrait", ScreenOrientation::Portrait},
                                                          {"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
                                                          {"LandscapeLeft", ScreenOrientation::LandscapeLeft},
                                                          {"LandscapeRight", ScreenOrientation::LandscapeRight},
                                                          {"AutoRotation", ScreenOrientation::AutoRotation}};
    // The setters return nothing, so the codec's conversion is the only check before a value is
    // stored.
    add("Screen")
        .custom(
            "orientation", reflect_detail::enumCodecOf<ScreenOrientation>(orientations),
            [&screen] { return screen.orientation; }, [&screen](ScreenOrientation o) { screen.orientation = o; })
        .property("sleepTimeout", [&screen] { return screen.sleepTimeout; }, [&screen](int v) { screen.sleepTimeout = v; })
        .readOnly("width", [&screen] { return screen.width; })
        .readOnly("height", [&screen] { return screen.height; });
}

}  // namespace mr
