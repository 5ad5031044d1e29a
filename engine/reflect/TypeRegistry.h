#pragma once
// One table per component type: its name, how to create it, its fields, its bindable handlers and
// its events. Scene files, bindings, delayed calls by name and the automation driver all go
// through these tables.
//
// Usage: a component declares `static void describe(TypeBuilder<T>& t)` and is registered once
// with `engine.types().add<T>("T")`. In describe, `t.field("mass", &T::mass)` adds a field whose
// kind follows from the member type: bool, int32_t, int64_t, float, double, std::string,
// glm::vec2, glm::vec3, mr::Color, an enum (names from a specialisation of mr::EnumNames<E>, or
// given in place: `t.field("form", &T::form, {{"MAN", Form::MAN}, {"CAR", Form::CAR}})`),
// mr::WeakRef<GameObject> for a reference to an object, mr::WeakRef<C> for a reference to a
// component C (both written in scenes as the object's path), std::vector of any of these,
// std::atomic of a plain value (a flag other threads also touch), and a plain record: a struct with `static void describe(RecordBuilder<R>&)` declaring its own fields
// the same way. `.required()` after a field makes a scene give it (a required reference must not
// be null). The value a field holds in a freshly constructed component is its default.
// `t.property("fillAmount", &T::fillAmount, &T::setFillAmount)` adds a field kept behind a getter
// and a setter. `t.handler("Jump", &T::Jump)` adds a bindable handler taking nothing or one int, float, bool or
// const std::string&; `t.privateHandler(...)` lists one that nothing outside may run; `t.event("onClick", &T::onClick)` exposes an event member (anything with
// `addListener(std::function<void()>)`; `addPersistentListener` is used when it has one) so scene
// bindings can attach handlers to it. Calls chain:
//   static void describe(TypeBuilder<Rigidbody>& t) {
//       t.field("mass", &Rigidbody::mass).field("useGravity", &Rigidbody::useGravity).handler("Jump", &Rigidbody::Jump);
//   }
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/FrameHooks.h"
#include "engine/reflect/Operations.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace mr {

class Collider;
class Component;
class ObjectPool;

enum class ArgKind { None, Int, Float, Bool, String };
std::string_view toString(ArgKind kind);

using HandlerArg = std::variant<std::monostate, int, float, bool, std::string>;

struct HandlerInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const HandlerArg&)> call;
    // False for a component's own steps: listed for inspection, never bound, invoked or called.
    bool bindable = true;
};

// An event member a scene binding can attach a call to.
struct EventInfo {
    std::string name;
    std::function<void(Component&, std::function<void()>)> addListener;
};

struct TypeInfo {
    std::string name;
    unsigned frameHooks = kAllFrameHooks;
    unsigned triggerHooks = kAllTriggerHooks;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::unique_ptr<Component> (*createIn)(ObjectPool& pool) = nullptr;  // the same in an engine's pool; set with create
    std::vector<HandlerInfo> handlers;
    std::vector<FieldInfo> fields;
    std::vector<EventInfo> events;
    std::vector<OperationInfo> operations;

    // A bindable handler; a private one is not found here.
    const HandlerInfo* handler(std::string_view handlerName) const;
    // A handler listed for inspection only (see TypeBuilder::privateHandler), or null.
    const HandlerInfo* privateHandler(std::string_view handlerName) const;
    const OperationInfo* operation(std::string_view operationName) const;
    const FieldInfo* field(std::string_view fieldName) const;
    const EventInfo* event(std::string_view eventName) const;
};

template <class T>
class TypeBuilder final : public FieldListBuilder<T, TypeBuilder<T>> {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    static T* ownerOf(void* owner) { return static_cast<T*>(static_cast<Component*>(owner)); }

    using FieldListBuilder<T, TypeBuilder<T>>::field;

    TypeBuilder& handler(std::string name, void (T::*method)()) {
        info_.handlers.push_back({std::move(name), ArgKind::None,
                                  [method](Component& c, const HandlerArg&) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    TypeBuilder& handler(std::string name, void (T::*method)(int)) {
        return add(std::move(name), ArgKind::Int, method);
    }
    TypeBuilder& handler(std::string name, void (T::*method)(float)) {
        return add(std::move(name), ArgKind::Float, method);
    }
    TypeBuilder& handler(std::string name, void (T::*method)(bool)) {
        return add(std::move(name), ArgKind::Bool, method);
    }
    TypeBuilder& handler(std::string name, void (T::*method)(const std::string&)) {
        return add(std::move(name), ArgKind::String, method);
    }
    // A step of the component's own, listed with the handlers so tools see it, but one that no
    // scene binding, delayed call or driver call may run: it would skip what guards it (a
    // payout without its video, say).
    template <class M>
    TypeBuilder& privateHandler(std::string name, M method) {
        handler(std::move(name), method);
        info_.handlers.back().bindable = false;
        return *this;
    }
    // An operation tools call with any number of arguments and a result (see Methods.h), e.g.
    //   t.operation("ShowInterestitial", &VornUtility::ShowInterestitial)
    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& operation(std::string name, R (C::*fn)(A...)) {
        info_.operations.push_back(reflect_detail::makeOperation<R, A...>(
            std::move(name), [fn](Component& c, auto&... args) -> R { return (static_cast<T&>(c).*fn)(args...); }));
        return *this;
    }
    template <class R, class C, class... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& operation(std::string name, R (C::*fn)(A...) const) {
        info_.operations.push_back(reflect_detail::makeOperation<R, A...>(
            std::move(name), [fn](Component& c, auto&... args) -> R { return (static_cast<const T&>(c).*fn)(args...); }));
        return *this;
    }
    // A hand-made field (its `locate` receives the Component*).
    TypeBuilder& field(FieldInfo f) {
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A field read and written through member functions, e.g.
    //   t.property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
    template <class Getter, class Setter>
        requires std::is_invocable_v<Getter, const T&>
    TypeBuilder& property(std::string name, Getter getter, Setter setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        auto plain = reflect_detail::codecFor<V>();
        auto codec = std::make_shared<ValueCodec>(*plain);
        codec->read = [plain, getter](const void* owner) {
            const V v = std::invoke(getter, *static_cast<const T*>(static_cast<const Component*>(owner)));
            return plain->read(&v);
        };
        codec->write = [plain, getter, setter](void* owner, const nlohmann::json& in, const RefResolver& refs, FieldError& error) {
            T& t = *static_cast<T*>(static_cast<Component*>(owner));
            V v = std::invoke(getter, std::as_const(t));
            if (!plain->write(&v, in, refs, error)) return false;
            std::invoke(setter, t, v);
            return true;
        };
        FieldInfo f;
        f.name = std::move(name);
        f.kind = codec->kind;
        f.codec = std::move(codec);
        f.locate = [](void* owner) { return owner; };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class E, class C>
        requires std::is_base_of_v<C, T> && requires(E& e) { e.addListener(std::function<void()>()); }
    TypeBuilder& event(std::string name, E C::*member) {
        info_.events.push_back({std::move(name), [member](Component& c, std::function<void()> call) {
                                    C& owner = static_cast<T&>(c);
                                    E& e = owner.*member;
                                    // Scene-bound calls must survive a component clearing its own listeners.
                                    if constexpr (requires { e.addPersistentListener(std::move(call)); }) {
                                        e.addPersistentListener(std::move(call));
                                    } else {
                                        e.addListener(std::move(call));
                                    }
                                }});
        return *this;
    }
    TypeInfo& info() { return info_; }

private:
    std::vector<FieldInfo>& fields() override { return info_.fields; }

    template <class A>
    TypeBuilder& add(std::string name, ArgKind kind, void (T::*method)(A)) {
        using Plain = std::remove_cvref_t<A>;
        info_.handlers.push_back({std::move(name), kind, [method](Component& c, const HandlerArg& arg) {
                                      if (const auto* v = std::get_if<Plain>(&arg)) (static_cast<T&>(c).*method)(*v);
                                  }});
        return *this;
    }

    TypeInfo& info_;
};

// Holds the tables; a type describes itself with `static void describe(TypeBuilder<T>&)`.
class TypeRegistry {
public:
    template <class T>
    TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->frameHooks = frameHooksOf<T>();
        info->triggerHooks = triggerHooksOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
            info->createIn = [](ObjectPool& pool) { return std::unique_ptr<Component>(new (pool) T()); };
        }
        TypeBuilder<T> builder(*info);
        T::describe(builder);
        if (info->create) {
            std::unique_ptr<Component> prototype = info->create();
            for (auto& f : info->fields) {
                if (f.codec) f.defaultValue = f.get(*prototype);
            }
        }
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo* of(const Component& component) const;
    std::vector<const TypeInfo*> all() const;

private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);

    // Looked up by the text of a scene file's "type" without making a string of it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace mr
