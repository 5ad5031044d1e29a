#pragma once
// Static state that layers expose by class and field name, so tools (the automation driver) can
// read it and, where allowed, write it. The engine registers `Time` and `Screen`; the game adds
// its own classes:
//   engine.statics().add("constant").field("levelNo", &constant::levelNo).readOnly("count", [] { return n; });
// Values convert to JSON as reflected fields do (codecFor); a written value that does not fit
// is refused with what was expected.
#include "engine/reflect/FieldCodec.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mr {

struct Screen;
class Time;

struct StaticField {
    std::string name;
    std::string expected;  // what a written value must look like
    std::function<nlohmann::json()> get;
    // Empty for a read-only field. Returns "" on success, else what was expected.
    std::function<std::string(const nlohmann::json&)> set;
};

struct StaticClass {
    std::string name;
    std::vector<StaticField> fields;
    const StaticField* field(std::string_view fieldName) const;
};

class StaticClassBuilder {
public:
    explicit StaticClassBuilder(StaticClass& c) : class_(c) {}

    // A static variable, read and written in place.
    template <class V>
    StaticClassBuilder& field(std::string name, V* storage) {
        return property(std::move(name), [storage] { return *storage; }, [storage](const V& v) { *storage = v; });
    }
    // A value read through `get` (returning V) and written through `set` (taking V). A `set`
    // that returns a text refuses the value when that text is not empty: it says what was expected.
    template <class Get, class Set>
    StaticClassBuilder& property(std::string name, Get get, Set set) {
        using V = std::remove_cvref_t<decltype(get())>;
        return make<V>(std::move(name), reflect_detail::codecFor<V>(), std::move(get), std::move(set));
    }
    template <class Get>
    StaticClassBuilder& readOnly(std::string name, Get get) {
        using V = std::remove_cvref_t<decltype(get())>;
        return make<V>(std::move(name), reflect_detail::codecFor<V>(), std::move(get), nullptr);
    }
    // As property, with the codec given (e.g. an enum whose names are listed at the call);
    // `set` may be nullptr for a read-only value.
    template <class Get, class Set>
    StaticClassBuilder& custom(std::string name, std::shared_ptr<const ValueCodec> codec, Get get, Set set) {
        using V = std::remove_cvref_t<decltype(get())>;
        return make<V>(std::move(name), std::move(codec), std::move(get), std::move(set));
    }

private:
    template <class V, class Get, class Set>
    StaticClassBuilder& make(std::string name, std::shared_ptr<const ValueCodec> codec, Get get, Set set) {
        StaticField f;
        f.name = std::move(name);
        f.expected = codec->expected;
        f.get = [codec, get] {
            const V value = get();
            return codec->read(&value);
        };
        if constexpr (!std::is_same_v<Set, std::nullptr_t>) {
            f.set = [codec, get, set](const nlohmann::json& in) -> std::string {
                V value = get();
                FieldError error;
                if (!codec->write(&value, in, NoRefs(), error)) return error.message();
                if constexpr (std::is_convertible_v<std::invoke_result_t<Set&, const V&>, std::string>) {
                    return set(value);
                } else {
                    set(value);
                    return {};
                }
            };
        }
        class_.fields.push_back(std::move(f));
        return *this;
    }

    StaticClass& class_;
};

class StaticRegistry {
public:
    StaticRegistry() = default;
    // With the engine's own classes: `Time` (timeScale settable; time, unscaledTime, frameCount,
    // deltaTime... read-only), `Clock` (utcNow, localNow: read-only ISO 8601 texts) and `Screen` (orientation and sleepTimeout settable; width, height
    // read-only).
    StaticRegistry(Time& time, Screen& screen);
    StaticRegistry(const StaticRegistry&) = delete;
    StaticRegistry& operator=(const StaticRegistry&) = delete;

    // Adds a class, or extends it if already there.
    StaticClassBuilder add(std::string className);
    const StaticClass* find(std::string_view className) const;
    std::vector<std::string> names() const;

private:
    std::vector<std::unique_ptr<StaticClass>> classes_;
};

}  // namespace mr
