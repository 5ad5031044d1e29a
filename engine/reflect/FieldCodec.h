/*
 * Turns a member's C++ type into the functions that move it to and from JSON. A builder's field()
 * gets a codec from codecFor, which recurses through vectors, atomics and records, and makeField
 * joins it to a function that finds the member inside its owner. From then on types are erased:
 * read and write take a void*, so codec and pointer must come from the same member type. The
 * choice of codec is made at compile time, but the codec objects are built when field() runs.
 */
#pragma once
// Builds the ValueCodec of a C++ value type at compile time: what TypeBuilder::field and
// RecordBuilder::field use to deduce a field's kind from its member type.
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/UtcTime.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/EnumNames.h"
#include "engine/reflect/FieldInfo.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <atomic>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace mr {

// The common form for EnumNames tables and names passed to field(). Order matters: when two names
// share a value, the earlier one is read back.
template <class E>
using EnumNameList = std::vector<std::pair<std::string, E>>;

template <class R>
class RecordBuilder;

// Codecs of value types that layers above the engine define (the ads SDK's banner size, say).
// Specialise next to the type, in the header that declares it:
//   template <> struct CustomCodec<AdSize> {
//       static constexpr const char* kName = "AdSize";  // for signatures in messages
//       static std::shared_ptr<const ValueCodec> make();
//   };
template <class T>
struct CustomCodec;

namespace reflect_detail {

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires { EnumNames<E>::values; };

// A class counts as a record when R::describe can be called with its RecordBuilder; no base class
// is involved.
template <class R>
concept Record = std::is_class_v<R> && requires(RecordBuilder<R>& b) { R::describe(b); };

// IsVector, IsAtomic and IsWeakRef recognise one wrapper each. The alias for the wrapped type
// exists in the matching specialisation only, so codecFor names it inside the branch that tested
// ::value.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using element = T;
};

template <class T>
struct IsAtomic : std::false_type {};
template <class T>
struct IsAtomic<std::atomic<T>> : std::true_type {
    using held = T;
};

template <class T>
struct IsWeakRef : std::false_type {};
template <class T>
struct IsWeakRef<WeakRef<T>> : std::true_type {
    using target = T;
};

// Non-template pieces, in FieldCodec.cpp.
bool readInt(const nlohmann::json& in, std::int64_t lo, std::int64_t hi, std::int64_t& out);
bool readFloat(const nlohmann::json& in, double& out);
nlohmann::json floatJson(float v);  // the shortest decimal that reads back as the same float
bool readFloats(const nlohmann::json& in, std::size_t n, float* out);
bool readColor(const nlohmann::json& in, Color& out);
FieldError mismatch(const std::string& expected, const nlohmann::json& got);
std::shared_ptr<ValueCodec> objectRefCodec();
// The object a reference names: true with null for a JSON null; false (error filled) if dangling.
bool resolvePath(const nlohmann::json& in, const RefResolver& refs, GameObject*& out, FieldError& error);
nlohmann::json pathJson(const GameObject* object);
std::shared_ptr<ValueCodec> listCodec(std::shared_ptr<const ValueCodec> element);
std::shared_ptr<ValueCodec> recordCodec(std::vector<FieldInfo> fields, std::string typeName);
bool writeRecord(const std::vector<FieldInfo>& fields, void* record, const nlohmann::json& in,
                 const RefResolver& refs, FieldError& error);
nlohmann::json readRecord(const std::vector<FieldInfo>& fields, const void* record);
std::shared_ptr<ValueCodec> enumCodec(std::vector<std::pair<std::string, std::int64_t>> names);
// UtcTime as ISO 8601 text with milliseconds (read: up to microseconds).
std::shared_ptr<const ValueCodec> utcTimeCodec();

// False while CustomCodec<T> has no definition. The specialisation must be visible before codecFor
// is first used for the type, which is why it belongs in the type's own header.
template <class T>
concept HasCustomCodec = requires { CustomCodec<T>::make(); };

// Wraps a typed getter and setter as a codec. They are plain function pointers, so the lambdas
// passed in can't capture. `put` reports a refusal with false, and the error is worded here from
// `expected`, as in "a 32-bit integer, got 3.5".
template <class M>
std::shared_ptr<ValueCodec> simpleCodec(FieldKind kind, std::string expected, nlohmann::json (*get)(const M&),
                                        bool (*put)(M&, const nlohmann::json&)) {
    auto c = std::make_shared<ValueCodec>();
    c->kind = kind;
    c->expected = expected;
    c->read = [get](const void* v) { return get(*static_cast<const M*>(v)); };
    c->write = [put, expected](void* v, const nlohmann::json& in, const RefResolver&, FieldError& error) {
        if (put(*static_cast<M*>(v), in)) return true;
        error = mismatch(expected, in);
        return false;
    };
    return c;
}

// Adapts enumCodec, which reads and writes a std::int64_t, to an enum of another size. Values pass
// through a local 64-bit variable; handing over the enum's own address would touch bytes beyond,
// say, a one-byte enum.
template <class E>
std::shared_ptr<ValueCodec> enumCodecOf(const EnumNameList<E>& names) {
    std::vector<std::pair<std::string, std::int64_t>> raw;
    for (const auto& [n, v] : names) raw.emplace_back(n, static_cast<std::int64_t>(v));
    auto c = enumCodec(std::move(raw));
    // The generic functions are copied before they are replaced. Calling through `c` inside the
    // new ones would make them call themselves.
    auto base = c->write;
    c->read = [readAll = c->read](const void* v) {
        const auto raw64 = static_cast<std::int64_t>(*static_cast<const E*>(v));
        return readAll(&raw64);
    };
    c->write = [base](void* v, const nlohmann::json& in, const RefResolver& refs, FieldError& error) {
        std::int64_t raw64 = 0;
        if (!base(&raw64, in, refs, error)) return false;
        *static_cast<E*>(v) = static_cast<E>(raw64);
        return true;
    };
    return c;
}

template <class E>
EnumNameList<E> traitNames() {
    EnumNameList<E> out;
    for (const auto& [n, v] : EnumNames<E>::values) out.emplace_back(n, v);
    return out;
}

template <class M>
std::shared_ptr<const ValueCodec> codecFor();

// Declared here and defined at the end: codecFor calls it, while its body needs the complete
// RecordBuilder, whose field() calls codecFor again.
template <class R>
std::shared_ptr<const ValueCodec> recordCodecOf();

// JSON holds the path of the object that carries the component, so writing takes two steps: find
// the object, then ask it for a T. If either fails, the reference keeps its old target.
template <class T>
std::shared_ptr<const ValueCodec> componentRefCodec() {
    auto c = std::make_shared<ValueCodec>();
    c->kind = FieldKind::ComponentRef;
    c->expected = "the path of an object carrying the component, or null";
    c->target = typeid(T);
    c->read = [](const void* v) {
        const T* t = static_cast<const WeakRef<T>*>(v)->get();
        return t ? pathJson(&t->gameObject()) : nlohmann::json();
    };
    c->write = [](void* v, const nlohmann::json& in, const RefResolver& refs, FieldError& error) {
        GameObject* object = nullptr;
        if (!resolvePath(in, refs, object, error)) return false;
        auto& ref = *static_cast<WeakRef<T>*>(v);
        if (!object) {
            ref.reset();
            return true;
        }
        T* found = object->template GetComponent<T>();
        if (!found) {
            error = {"", "an object carrying " + refs.componentTypeName(typeid(T)) + ", but '" +
                             in.get<std::string>() + "' carries none"};
            return false;
        }
        ref.reset(found);
        return true;
    };
    return c;
}

// Completes listCodec with functions for std::vector<E>. The element codec must be one for E,
// because it is given the addresses of the elements.
template <class E>
std::shared_ptr<const ValueCodec> vectorCodec(std::shared_ptr<const ValueCodec> element) {
    auto c = listCodec(element);
    c->read = [element](const void* v) {
        auto out = nlohmann::json::array();
        for (const auto& e : *static_cast<const std::vector<E>*>(v)) out.push_back(element->read(&e));
        return out;
    };
    c->write = [element](void* v, const nlohmann::json& in, const RefResolver& refs, FieldError& error) {
        if (!in.is_array()) {
            error = mismatch("a list", in);
            return false;
        }
        // Elements start as fresh E values, so fields left out of a record element take E's
        // defaults, not those of the old list. The stored vector is replaced after the last
        // element succeeds; an empty list empties it.
        std::vector<E> items(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (!element->write(&items[i], in[i], refs, error)) {
                error.at = "[" + std::to_string(i) + "]" + error.at;
                return false;
            }
        }
        *static_cast<std::vector<E>*>(v) = std::move(items);
        return true;
    };
    return c;
}

// A flag or number that other threads also read and write (an SDK callback's, say): read and
// written as its plain value, one whole load or store at a time.
template <class V>
std::shared_ptr<const ValueCodec> atomicCodec(std::shared_ptr<const ValueCodec> plain) {
    // Copying keeps the kind, wording and enum names of the plain type. The two functions are
    // replaced because `plain` expects the address of a V, not of a std::atomic<V>.
    auto c = std::make_shared<ValueCodec>(*plain);
    c->read = [plain](const void* v) {
        const V value = static_cast<const std::atomic<V>*>(v)->load();
        return plain->read(&value);
    };
    c->write = [plain](void* v, const nlohmann::json& in, const RefResolver& refs, FieldError& error) {
        auto& stored = *static_cast<std::atomic<V>*>(v);
        // `plain` works on a local copy and the store follows success, so other threads don't see
        // a refused value. One they store between this load and that store is overwritten.
        V value = stored.load();
        if (!plain->write(&value, in, refs, error)) return false;
        stored.store(value);
        return true;
    };
    return c;
}

// The first matching branch wins. CustomCodec is tested first, so a specialisation takes
// precedence over the built-in handling, and wrappers call codecFor again for what they hold.
// Types are compared exactly: a short or an unsigned int without a CustomCodec matches no branch
// and ends at the last static_assert.
template <class M>
std::shared_ptr<const ValueCodec> codecFor() {
    if constexpr (HasCustomCodec<M>) {
        return CustomCodec<M>::make();
    } else if constexpr (std::is_same_v<M, UtcTime>) {
        return utcTimeCodec();
    } else if constexpr (std::is_same_v<M, bool>) {
        return simpleCodec<bool>(
            FieldKind::Bool, "true or false", [](const bool& v) { return nlohmann::json(v); },
            [](bool& v, const nlohmann::json& in) {
                if (!in.is_boolean()) return false;
                v = in.get<bool>();
                return true;
            });
    } else if constexpr (std::is_same_v<M, std::int32_t>) {
        return simpleCodec<std::int32_t>(
            FieldKind::Int32, "a 32-bit integer", [](const std::int32_t& v) { return nlohmann::json(v); },
            [](std::int32_t& v, const nlohmann::json& in) {
                // The range is checked at 64 bits before narrowing, so 2147483648 is refused
                // instead of wrapping. 7.0 is accepted, 7.5 is not.
                std::int64_t out = 0;
                if (!readInt(in, INT32_MIN, INT32_MAX, out)) return false;
                v = static_cast<std::int32_t>(out);
                return true;
            });
    } else if constexpr (std::is_same_v<M, std::int64_t>) {
        return simpleCodec<std::int64_t>(
            FieldKind::Int64, "a 64-bit integer", [](const std::int64_t& v) { return nlohmann::json(v); },
            [](std::int64_t& v, const nlohmann::json& in) { return readInt(in, INT64_MIN, INT64_MAX, v); });
    } else if constexpr (std::is_same_v<M, float>) {
        return simpleCodec<float>(
            FieldKind::Float, "a number", [](const float& v) { return floatJson(v); },
            [](float& v, const nlohmann::json& in) {
                double d = 0;
                if (!readFloat(in, d)) return false;
                // The limit is the largest finite float written as a double; 1e39 fits a double
                // but not a float.
                if (d > 3.4028234663852886e38 || d < -3.4028234663852886e38) return false;
                v = static_cast<float>(d);
                return true;
            });
    } else if constexpr (std::is_same_v<M, double>) {
        return simpleCodec<double>(
            FieldKind::Double, "a number", [](const double& v) { return nlohmann::json(v); },
            [](double& v, const nlohmann::json& in) { return readFloat(in, v); });
    } else if constexpr (std::is_same_v<M, std::string>) {
        return simpleCodec<std::string>(
            FieldKind::String, "a text", [](const std::string& v) { return nlohmann::json(v); },
            [](std::string& v, const nlohmann::json& in) {
                if (!in.is_string()) return false;
                v = in.get<std::string>();
                return true;
            });
    } else if constexpr (std::is_same_v<M, glm::vec2>) {
        // Non-finite components come out as null. Input must have exactly two items and is written
        // through &v.x, which relies on glm keeping x and y next to each other.
        return simpleCodec<glm::vec2>(
            FieldKind::Vec2, "[x, y]", [](const glm::vec2& v) { return nlohmann::json{floatJson(v.x), floatJson(v.y)}; },
            [](glm::vec2& v, const nlohmann::json& in) { return readFloats(in, 2, &v.x); });
    } else if constexpr (std::is_same_v<M, glm::vec3>) {
        return simpleCodec<glm::vec3>(
            FieldKind::Vec3, "[x, y, z]",
            [](const glm::vec3& v) { return nlohmann::json{floatJson(v.x), floatJson(v.y), floatJson(v.z)}; },
            [](glm::vec3& v, const nlohmann::json& in) { return readFloats(in, 3, &v.x); });
    } else if constexpr (std::is_same_v<M, Color>) {
        // Hex text is an input form only; reading gives four numbers, so "#ff0000" comes back as
        // [1.0, 0.0, 0.0, 1.0].
        return simpleCodec<Color>(
            FieldKind::Color, "[r, g, b] or [r, g, b, a] (0..1) or \"#rrggbb\" / \"#rrggbbaa\"",
            [](const Color& v) { return nlohmann::json{floatJson(v.r), floatJson(v.g), floatJson(v.b), floatJson(v.a)}; },
            [](Color& v, const nlohmann::json& in) { return readColor(in, v); });
    } else if constexpr (std::is_enum_v<M>) {
        static_assert(HasEnumNames<M>, "give the enum's names: specialise mr::EnumNames<E> or pass them to field()");
        return enumCodecOf<M>(traitNames<M>());
    } else if constexpr (IsAtomic<M>::value) {
        using V = typename IsAtomic<M>::held;
        return atomicCodec<V>(codecFor<V>());
    } else if constexpr (std::is_same_v<M, WeakRef<GameObject>>) {
        // Tested before the general WeakRef case, which requires a component type and looks it up
        // with GetComponent.
        return objectRefCodec();
    } else if constexpr (IsWeakRef<M>::value) {
        using Target = typename IsWeakRef<M>::target;
        static_assert(std::is_base_of_v<Component, Target>, "a WeakRef field refers to a GameObject or a component");
        return componentRefCodec<Target>();
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::element;
        // std::vector<bool> packs its items, so there is no bool whose address vectorCodec could
        // pass on.
        static_assert(!std::is_same_v<E, bool>, "use std::vector<int32_t> or a record for a list of flags");
        return vectorCodec<E>(codecFor<E>());
    } else if constexpr (Record<M>) {
        return recordCodecOf<M>();
    } else {
        // The condition depends on M so that it fires when this branch is chosen for a type, not
        // whenever the template is parsed.
        static_assert(sizeof(M) == 0,
                      "unsupported field type: use bool, int32_t, int64_t, float, double, std::string, glm::vec2, "
                      "glm::vec3, mr::Color, mr::UtcTime, a type with a CustomCodec, a named enum, mr::WeakRef<GameObject or component>, "
                      "std::vector of these, std::atomic of a plain value, or a record with static describe(RecordBuilder<R>&)");
    }
}

// A field of an owner type, located through `toOwner` (void* owner -> Owner*).
template <class Owner, class M, class C>
FieldInfo makeField(std::string name, M C::*member, std::shared_ptr<const ValueCodec> codec, Owner* (*toOwner)(void*)) {
    FieldInfo f;
    f.name = std::move(name);
    // Read before the codec is moved from on the next line.
    f.kind = codec->kind;
    f.codec = std::move(codec);
    // `member` may belong to a base C of Owner; binding the reference applies the base offset.
    // `toOwner` must reverse the conversion that made the pointer: FieldInfo::get and set pass the
    // address of a Component, while readRecord and writeRecord pass that of the record.
    f.locate = [member, toOwner](void* owner) -> void* {
        C& object = *toOwner(owner);
        return &(object.*member);
    };
    return f;
}

}  // namespace reflect_detail

// Shared field declarations of TypeBuilder (owner: a component) and RecordBuilder (owner: a record).
template <class Owner, class Self>
class FieldListBuilder {
public:
    // A field whose kind follows from its member type.
    template <class M, class C>
        requires std::is_base_of_v<C, Owner>
    Self& field(std::string name, M C::*member) {
        return push(reflect_detail::makeField<Owner>(std::move(name), member, reflect_detail::codecFor<M>(),
                                                     &Self::ownerOf));
    }
    // An enum field (or list of enums) with its names given here.
    template <class E, class C>
        requires std::is_base_of_v<C, Owner> && std::is_enum_v<E>
    Self& field(std::string name, E C::*member, std::initializer_list<std::pair<const char*, std::type_identity_t<E>>> names) {
        return push(reflect_detail::makeField<Owner>(std::move(name), member,
                                                     reflect_detail::enumCodecOf<E>(toList(names)), &Self::ownerOf));
    }
    // type_identity_t keeps the braced list out of deduction, so E comes from the member alone.
    // The names describe the elements, hence the enum codec wrapped in vectorCodec.
    template <class E, class C>
        requires std::is_base_of_v<C, Owner> && std::is_enum_v<E>
    Self& field(std::string name, std::vector<E> C::*member,
                std::initializer_list<std::pair<const char*, std::type_identity_t<E>>> names) {
        return push(reflect_detail::makeField<Owner>(
            std::move(name), member, reflect_detail::vectorCodec<E>(reflect_detail::enumCodecOf<E>(toList(names))),
            &Self::ownerOf));
    }
    // Marks the field declared last as one a scene must give; a required reference must not be null.
    Self& required() {
        // Acts on the last entry, so it must directly follow its field() call; before the first
        // field it does nothing. For records, writeRecord then refuses a missing key and
        // FieldInfo::write a null.
        if (!fields().empty()) fields().back().required = true;
        return self();
    }

protected:
    virtual ~FieldListBuilder() = default;
    virtual std::vector<FieldInfo>& fields() = 0;

private:
    template <class E>
    static EnumNameList<E> toList(std::initializer_list<std::pair<const char*, E>> names) {
        EnumNameList<E> out;
        for (const auto& [n, v] : names) out.emplace_back(n, v);
        return out;
    }
    Self& self() { return static_cast<Self&>(*this); }
    // Returning Self lets calls chain and leaves the new field last, where required() looks for
    // it.
    Self& push(FieldInfo f) {
        fields().push_back(std::move(f));
        return self();
    }
};

// Describes a plain record (a struct held by value in a field):
//   struct Player_Rotation {
//       float angle = 0; glm::vec3 axis{0, 1, 0};
//       static void describe(RecordBuilder<Player_Rotation>& r) { r.field("angle", &Player_Rotation::angle).field("axis", &Player_Rotation::axis); }
//   };
template <class R>
class RecordBuilder final : public FieldListBuilder<R, RecordBuilder<R>> {
public:
    // A record's erased pointer is the address of the record itself, so a plain cast is enough.
    static R* ownerOf(void* owner) { return static_cast<R*>(owner); }
    // Moves the list out of the builder, so call it once, after describe has added the fields.
    std::vector<FieldInfo> take() { return std::move(fields_); }

private:
    std::vector<FieldInfo>& fields() override { return fields_; }
    std::vector<FieldInfo> fields_;
};

namespace reflect_detail {

template <class R>
std::shared_ptr<const ValueCodec> recordCodecOf() {
    RecordBuilder<R> builder;
    R::describe(builder);
    std::vector<FieldInfo> fields = builder.take();
    // The defaults are what a value-initialised R holds, such as 0 for the angle of
    // Player_Rotation. An R without a default constructor gets none from here.
    if constexpr (std::is_default_constructible_v<R>) {
        R prototype{};
        for (auto& f : fields) f.defaultValue = f.read(&prototype);
    }
    // Comes after the defaults are filled in, because this call and both lambdas copy the list.
    // The lambdas hold copies and not `c`, since a codec that owned itself would not be freed.
    auto c = recordCodec(fields, "");
    c->read = [fields](const void* v) { return readRecord(fields, v); };
    c->write = [fields](void* v, const nlohmann::json& in, const RefResolver& refs, FieldError& error) {
        return writeRecord(fields, v, in, refs, error);
    };
    return c;
}

}  // namespace reflect_detail

}  // namespace mr
