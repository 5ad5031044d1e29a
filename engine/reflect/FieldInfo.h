#pragma once
// A reflected field: its name, kind, default, and how its value reads from and writes to JSON.
// Fields live in a component or in a plain record; `ValueCodec` does the conversion for one C++
// value type and is shared by both (and by list elements).
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace mr {

class Component;
class GameObject;

enum class FieldKind { Bool, Int32, Int64, Float, Double, String, Vec2, Vec3, Color, Enum, ObjectRef, ComponentRef, List, Record };
std::string_view toString(FieldKind kind);

// Turns the object paths of reference fields into objects while a field is written.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // The object at `path`, or null.
    virtual GameObject* findObject(std::string_view path) const = 0;
    // The name of a component type, for messages.
    virtual std::string componentTypeName(std::type_index type) const;
};

// Resolves no path at all: for values that hold no references.
class NoRefs final : public RefResolver {
public:
    GameObject* findObject(std::string_view) const override { return nullptr; }
};

// Why a value could not be written: where inside the value ("" for the value itself, "[2].speed"
// for a record field of a list element) and what was expected.
struct FieldError {
    std::string at;
    std::string expected;
    // "[2].speed: expected a number, got \"fast\"" (or without the "[2].speed: ").
    std::string message() const;
};

struct ValueCodec;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int32;
    bool required = false;          // a scene must give it (a reference must not be null)
    nlohmann::json defaultValue;    // what a new instance holds; null when the type can't be built alone
    std::shared_ptr<const ValueCodec> codec;
    // The field's storage inside its owner. The owner is a `Component*` for component fields and
    // a pointer to the record for record fields, passed as void*.
    std::function<void*(void* owner)> locate;

    nlohmann::json get(const Component& component) const;
    // Empty on success, else what was expected (and where inside the value).
    std::string set(Component& component, const nlohmann::json& value, const RefResolver& refs) const;

    nlohmann::json read(const void* owner) const;
    bool write(void* owner, const nlohmann::json& value, const RefResolver& refs, FieldError& error) const;
};

// How one C++ value type converts to and from JSON.
struct ValueCodec {
    FieldKind kind = FieldKind::Int32;
    std::string expected;  // what a JSON value for it looks like, e.g. "a number", "[x, y, z]"
    std::function<nlohmann::json(const void* value)> read;
    // False, with `error` filled, if `in` does not fit; the value may then be partly written.
    std::function<bool(void* value, const nlohmann::json& in, const RefResolver& refs, FieldError& error)> write;

    std::shared_ptr<const ValueCodec> element;  // List: the element's codec
    std::vector<FieldInfo> recordFields;        // Record: its fields
    std::vector<std::string> enumNames;         // Enum: the names, in declaration order
    std::type_index target = typeid(void);      // ComponentRef: the component type
};

// A short rendering of a JSON value for messages ("got ...").
std::string describeJson(const nlohmann::json& value);

}  // namespace mr
