#pragma once
// One table per component type: its name, how to create it, its bindable handlers and its fields.
// Scene bindings, delayed calls by name and the automation driver all go through these tables.
#include "engine/reflect/FieldInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace mr {

class Component;

enum class ArgKind { None, Int, Float, Bool, String };
std::string_view toString(ArgKind kind);

using HandlerArg = std::variant<std::monostate, int, float, bool, std::string>;

struct HandlerInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const HandlerArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<HandlerInfo> handlers;
    std::vector<FieldInfo> fields;

    const HandlerInfo* handler(std::string_view handlerName) const;
    const FieldInfo* field(std::string_view fieldName) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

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
    TypeBuilder& field(FieldInfo f) {
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeInfo& info() { return info_; }

private:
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
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        TypeBuilder<T> builder(*info);
        T::describe(builder);
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo* of(const Component& component) const;
    std::vector<const TypeInfo*> all() const;

private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace mr
