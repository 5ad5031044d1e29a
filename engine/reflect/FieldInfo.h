#pragma once
// A reflected field of a component: its name, kind, default, and how to read and write it as JSON.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace mr {

class Component;

enum class FieldKind { Bool, Int32, Int64, Float, Double, String, Vec3, Color, Enum, ObjectRef, ComponentRef, List, Record };

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int32;
    std::function<nlohmann::json(const Component&)> get;
    // Returns an empty string on success, else what was expected.
    std::function<std::string(Component&, const nlohmann::json&)> set;
};

}  // namespace mr
