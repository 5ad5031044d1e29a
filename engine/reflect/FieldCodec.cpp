/*
 * Moves values between JSON and C++ fields reached through untyped pointers. FieldInfo finds a
 * member with locate and hands its address to the codec, which does the conversion. The functions
 * in reflect_detail are the parts codecs are made of, and the record ones call back into FieldInfo
 * for their members. A refused write returns false with a FieldError; records and lists put their
 * own key or index in front of its location on the way out, and FieldInfo::set turns the result
 * into text.
 */
#include "engine/reflect/FieldCodec.h"

#include "engine/reflect/JsonLimits.h"

#include "engine/core/Component.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace mr {

std::string_view toString(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int32: return "int32";
    case FieldKind::Int64: return "int64";
    case FieldKind::Float: return "float";
    case FieldKind::Double: return "double";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Color: return "color";
    case FieldKind::Enum: return "enum";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::List: return "list";
    case FieldKind::Record: return "record";
    }
    return "unknown";
}

std::string RefResolver::componentTypeName(std::type_index) const { return "the referenced component"; }

// The location is left out when the value itself was refused. With at "[2].angle" and expected "a
// number, got true" the text is "[2].angle: expected a number, got true".
std::string FieldError::message() const { return (at.empty() ? "" : at + ": ") + "expected " + expected; }

std::string describeJson(const nlohmann::json& value) {
    // Printing recurses; values from outside may nest deeply, so look before printing.
    if (jsonDeeperThan(value, 8)) return value.is_array() ? "a deeply nested list" : "a deeply nested object";
    // The replace handler substitutes invalid UTF-8; the default one would throw while an error is
    // being reported.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr std::size_t kMax = 60;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

nlohmann::json FieldInfo::get(const Component& component) const {
    return read(static_cast<const void*>(&component));
}

// An empty result means the value was stored; otherwise it is the reason.
std::string FieldInfo::set(Component& component, const nlohmann::json& value, const RefResolver& refs) const {
    FieldError error;
    if (write(static_cast<void*>(&component), value, refs, error)) return {};
    return error.message();
}

nlohmann::json FieldInfo::read(const void* owner) const {
    if (!codec || !locate) return nullptr;
    // locate only computes an address; the value is read, never changed.
    return codec->read(locate(const_cast<void*>(owner)));
}

bool FieldInfo::write(void* owner, const nlohmann::json& value, const RefResolver& refs, FieldError& error) const {
    // Checked before the codec, because reference codecs accept null as "no object". A key missing
    // from a record doesn't get here; writeRecord looks for those itself.
    if (required && value.is_null()) {
        error = {"", "a value (this field is required)"};
        return false;
    }
    // The write function is tested too: listCodec and recordCodec return codecs without one, and
    // vectorCodec and recordCodecOf fill it in.
    if (!codec || !locate || !codec->write) {
        error = {"", "nothing: this field can't be written"};
        return false;
    }
    return codec->write(locate(owner), value, refs, error);
}

namespace reflect_detail {

FieldError mismatch(const std::string& expected, const nlohmann::json& got) {
    return {"", expected + ", got " + describeJson(got)};
}

bool readInt(const nlohmann::json& in, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    // The unsigned test has to come first: is_number_integer is true for unsigned values as well,
    // and reading 18446744073709551615 as int64 would turn it into -1. The bounds codecFor passes
    // begin below zero, so `hi` is the one that matters here.
    if (in.is_number_unsigned()) {
        const auto u = in.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (in.is_number_integer()) {
        const auto v = in.get<std::int64_t>();
        if (v < lo || v > hi) return false;
        out = v;
        return true;
    }
    if (in.is_number_float()) {
        // A whole number written with a point (3.0) is still an integer.
        const double d = in.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return false;
        // INT64_MAX has no exact double and rounds up to 2^63, so comparing with `hi` alone would
        // let 2^63 through to a cast with undefined behaviour. Negating INT64_MIN as a double
        // gives exactly 2^63, hence the >= test.
        if (d < static_cast<double>(lo) || d >= -static_cast<double>(std::numeric_limits<std::int64_t>::min()) ||
            d > static_cast<double>(hi))
            return false;
        out = static_cast<std::int64_t>(d);
        return out >= lo && out <= hi;
    }
    return false;
}

namespace {

// A finite number, read straight from the value's storage: a scene's positions and colours are
// many thousands of these.
bool numberAt(const nlohmann::json& in, double& out) {
    using json = nlohmann::json;
    switch (in.type()) {
    case json::value_t::number_float: out = *in.get_ptr<const json::number_float_t*>(); break;
    case json::value_t::number_integer: out = static_cast<double>(*in.get_ptr<const json::number_integer_t*>()); break;
    case json::value_t::number_unsigned: out = static_cast<double>(*in.get_ptr<const json::number_unsigned_t*>()); break;
    default: return false;
    }
    return std::isfinite(out);
}

}  // namespace

bool readFloat(const nlohmann::json& in, double& out) { return numberAt(in, out); }

// Goes through decimal text so that 0.1f gives 0.1 instead of 0.10000000149011612. NaN and
// infinity have no JSON number and become null.
nlohmann::json floatJson(float v) {
    if (!std::isfinite(v)) return nullptr;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    // The plain conversion is the fallback: from_chars leaves `d` alone when it fails.
    double d = static_cast<double>(v);
    std::from_chars(buf, res.ptr, d);
    return d;
}

// Accepts an array of exactly `n` numbers, with `n` no larger than the four slots of tmp. Values
// are collected there first, so a bad last element leaves `out` as it was.
bool readFloats(const nlohmann::json& in, std::size_t n, float* out) {
    const auto* items = in.get_ptr<const nlohmann::json::array_t*>();
    if (!items || items->size() != n) return false;
    float tmp[4] = {};
    for (std::size_t i = 0; i < n && i < 4; ++i) {
        double d = 0;
        if (!numberAt((*items)[i], d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
        tmp[i] = static_cast<float>(d);
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = tmp[i];
    return true;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool readColor(const nlohmann::json& in, Color& out) {
    if (in.is_string()) {
        const auto& s = in.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float ch[4] = {1, 1, 1, 1};
        // `i` steps over digit pairs and the + 1 skips the '#'. For "#ff8000", i = 0, 2, 4 put 1,
        // 128/255 and 0 into ch[0..2]; at i = 6 the test 7 < 7 ends the loop and alpha keeps its
        // initial 1.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = hexDigit(s[i + 1]);
            const int lo = hexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    const auto* items = in.get_ptr<const nlohmann::json::array_t*>();
    if (!items || (items->size() != 3 && items->size() != 4)) return false;
    float ch[4] = {1, 1, 1, 1};
    if (!readFloats(in, items->size(), ch)) return false;
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

nlohmann::json pathJson(const GameObject* object) { return object ? nlohmann::json(object->path()) : nlohmann::json(); }

bool resolvePath(const nlohmann::json& in, const RefResolver& refs, GameObject*& out, FieldError& error) {
    out = nullptr;
    if (in.is_null()) return true;
    // An empty path is refused as malformed, so null is the one way to say "no object".
    if (!in.is_string() || in.get_ref<const std::string&>().empty()) {
        error = mismatch("an object path or null", in);
        return false;
    }
    out = refs.findObject(in.get_ref<const std::string&>());
    if (!out) {
        error = {"", "an existing object, but nothing is at path '" + in.get<std::string>() + "' (dangling reference)"};
        return false;
    }
    return true;
}

std::shared_ptr<ValueCodec> objectRefCodec() {
    auto c = std::make_shared<ValueCodec>();
    c->kind = FieldKind::ObjectRef;
    c->expected = "an object path or null";
    c->read = [](const void* v) { return pathJson(static_cast<const WeakRef<GameObject>*>(v)->get()); };
    c->write = [](void* v, const nlohmann::json& in, const RefResolver& refs, FieldError& error) {
        GameObject* object = nullptr;
        // Returns before the reference is touched, so a dangling path leaves the old target in
        // place.
        if (!resolvePath(in, refs, object, error)) return false;
        static_cast<WeakRef<GameObject>*>(v)->reset(object);
        return true;
    };
    return c;
}

// Fills in the kind, wording and element codec. Read and write need the C++ element type, so
// vectorCodec adds them. The wording is taken before `element` is moved from.
std::shared_ptr<ValueCodec> listCodec(std::shared_ptr<const ValueCodec> element) {
    auto c = std::make_shared<ValueCodec>();
    c->kind = FieldKind::List;
    c->expected = "a list of " + element->expected;
    c->element = std::move(element);
    return c;
}

// Like listCodec, this leaves read and write to its typed caller, recordCodecOf. The names are
// gathered before `fields` is moved into the codec.
std::shared_ptr<ValueCodec> recordCodec(std::vector<FieldInfo> fields, std::string typeName) {
    auto c = std::make_shared<ValueCodec>();
    c->kind = FieldKind::Record;
    std::string names;
    for (const auto& f : fields) names += (names.empty() ? "" : ", ") + f.name;
    c->expected = "an object with fields " + (names.empty() ? std::string("(none)") : names);
    if (!typeName.empty()) c->expected += " (" + typeName + ")";
    c->recordFields = std::move(fields);
    return c;
}

nlohmann::json readRecord(const std::vector<FieldInfo>& fields, const void* record) {
    auto out = nlohmann::json::object();
    for (const auto& f : fields) out[f.name] = f.read(record);
    return out;
}

// Writes the keys present in `in` and refuses unknown ones; a field that is absent and not
// required keeps its present value. Fields go into `record` one by one, so a caller that wants all
// or nothing passes a temporary, as vectorCodec does with its new list.
bool writeRecord(const std::vector<FieldInfo>& fields, void* record, const nlohmann::json& in,
                 const RefResolver& refs, FieldError& error) {
    if (!in.is_object()) {
        std::string names;
        for (const auto& f : fields) names += (names.empty() ? "" : ", ") + f.name;
        error = mismatch("an object with fields " + names, in);
        return false;
    }
    for (const auto& [key, value] : in.items()) {
        const FieldInfo* field = nullptr;
        for (const auto& f : fields) {
            // Without a break the last field of a name wins, matching readRecord, where a later
            // field overwrites an earlier one.
            if (f.name == key) field = &f;
        }
        if (!field) {
            std::string names;
            for (const auto& f : fields) names += (names.empty() ? "" : ", ") + f.name;
            error = {"." + key, "one of the record's fields (" + names + ")"};
            return false;
        }
        if (!field->write(record, value, refs, error)) {
            // The location grows from the inside out: a bad "angle" inside "rotation" is ".angle"
            // first and ".rotation.angle" one level up.
            error.at = "." + key + error.at;
            return false;
        }
    }
    // The loop above visits keys that are there, so missing ones need this second pass. A null for
    // a required field was already refused by FieldInfo::write.
    for (const auto& f : fields) {
        if (f.required && !in.contains(f.name)) {
            error = {"." + f.name, "a value (this field is required)"};
            return false;
        }
    }
    return true;
}

// Works on std::int64_t storage; enumCodecOf converts to and from the real enum type around it.
std::shared_ptr<ValueCodec> enumCodec(std::vector<std::pair<std::string, std::int64_t>> names) {
    auto c = std::make_shared<ValueCodec>();
    c->kind = FieldKind::Enum;
    std::string list;
    for (const auto& [n, v] : names) {
        list += (list.empty() ? "" : ", ") + n;
        c->enumNames.push_back(n);
    }
    c->expected = "one of " + list;
    // If two names share a value, the first in the list is the one read back. Writing accepts
    // either, matched exactly including case.
    c->read = [names](const void* v) {
        const auto raw = *static_cast<const std::int64_t*>(v);
        for (const auto& [n, value] : names) {
            if (value == raw) return nlohmann::json(n);
        }
        return nlohmann::json(raw);  // a value without a name
    };
    c->write = [names, expected = c->expected](void* v, const nlohmann::json& in, const RefResolver&, FieldError& error) {
        if (in.is_string()) {
            for (const auto& [n, value] : names) {
                if (n == in.get_ref<const std::string&>()) {
                    *static_cast<std::int64_t*>(v) = value;
                    return true;
                }
            }
        }
        error = mismatch(expected, in);
        return false;
    };
    return c;
}

}  // namespace reflect_detail

std::shared_ptr<const ValueCodec> reflect_detail::utcTimeCodec() {
    // Built once, on first use, and shared by later callers.
    static const std::shared_ptr<const ValueCodec> codec = simpleCodec<UtcTime>(
        FieldKind::String, "a UTC time like \"2025-01-01T00:00:30.001Z\"",
        [](const UtcTime& v) { return nlohmann::json(toIso8601(v)); },
        [](UtcTime& v, const nlohmann::json& in) {
            if (!in.is_string()) return false;
            const auto parsed = parseIso8601(in.get<std::string>());
            if (parsed) v = *parsed;
            return parsed.has_value();
        });
    return codec;
}

}  // namespace mr
