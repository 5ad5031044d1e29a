/*
 * Holds one heap-allocated table per component type, owned by a list and indexed by name and by
 * C++ type. Registration fills a table first and hands it to insert, which makes it visible to
 * both kinds of lookup. Table pointers stay good as long as the registry, but growing a table's
 * vectors can move the entries found inside it. A lookup that finds nothing returns null.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"

#include <stdexcept>

namespace mr {

std::string_view toString(ArgKind kind) {
    switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    }
    return "none";
}

const HandlerInfo* TypeInfo::handler(std::string_view handlerName) const {
    for (const auto& h : handlers) {
        if (h.bindable && h.name == handlerName) return &h;
    }
    return nullptr;
}

// Shares one list with handler() and takes the entries that one skips, so a private step can't be
// reached by asking for a bindable one.
const HandlerInfo* TypeInfo::privateHandler(std::string_view handlerName) const {
    for (const auto& h : handlers) {
        if (!h.bindable && h.name == handlerName) return &h;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view operationName) const {
    for (const auto& m : operations) {
        if (m.name == operationName) return &m;
    }
    return nullptr;
}

// Parameters "int" and "bool" with result "void" give "Name(int, bool) -> void"; without
// parameters the brackets stay empty.
std::string signature(const OperationInfo& operation) {
    std::string out = operation.name + "(";
    for (std::size_t i = 0; i < operation.params.size(); ++i) out += (i ? ", " : "") + operation.params[i];
    return out + ") -> " + operation.result;
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const EventInfo* TypeInfo::event(std::string_view eventName) const {
    for (const auto& e : events) {
        if (e.name == eventName) return &e;
    }
    return nullptr;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    MR_ASSERT(!byName_.count(info->name) && !byType_.count(info->type), "component type registered twice: " + info->name);
    // Taken before the move below, which leaves info null.
    TypeInfo* raw = info.get();
    byName_[raw->name] = raw;
    byType_[raw->type] = raw;
    types_.push_back(std::move(info));
    return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Looks up the object's own class, so an unregistered subclass gives null even when its base is
// registered.
const TypeInfo* TypeRegistry::of(const Component& component) const { return find(std::type_index(typeid(component))); }

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

}  // namespace mr
