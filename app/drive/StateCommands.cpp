// static, prefs, log, focus, input, quit: the game's shared state, stored data, log and inputs.
#include "app/drive/DriveArgs.h"
#include "app/drive/DriveProtocol.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/StaticState.h"

#include <algorithm>
#include <climits>

namespace mr::drive {

namespace {

using nlohmann::json;

// Looks up the class first and then the field, so a failure at either step can list the names that
// would have worked. With "value" the field is written before it is read, so the answer is what
// the field holds afterwards and not an echo of the request.
json staticState(DriveContext& c, const json& r) {
    const std::string className = requireString(r, "class");
    const std::string fieldName = requireString(r, "field");
    const StaticClass* cls = c.engine.statics().find(className);
    if (!cls) throw DriveFailure(kNotFound, "no static class '" + className + "' (known: " + joined(c.engine.statics().names()) + ")");
    const StaticField* field = cls->field(fieldName);
    if (!field) {
        std::vector<std::string> names;
        for (const auto& f : cls->fields) names.push_back(f.name);
        throw DriveFailure(kNotFound, className + " has no static field '" + fieldName + "' (it has: " + joined(names) + ")");
    }
    // contains() is also true for an explicit null, so "value": null goes to the setter and is not
    // taken for a plain read.
    if (r.contains("value")) {
        // An empty set function marks a read-only field. A setter reports a refused value by
        // returning an error text; an empty text means it was accepted.
        if (!field->set) throw DriveFailure(kBadArgs, className + "." + fieldName + " is read-only");
        if (std::string error = field->set(r.at("value")); !error.empty()) {
            throw DriveFailure(kBadArgs, className + "." + fieldName + ": " + error);
        }
    }
    return field->get();
}

json prefs(DriveContext& c, const json& r) {
    Preferences& p = c.engine.prefs();
    const std::string op = requireString(r, "op");
    // Named before any other argument is asked for, so a misspelt op is what the answer says.
    static const char* const kOps[] = {"get_int", "get_string", "set_int", "set_string", "has", "delete", "list"};
    if (std::find(std::begin(kOps), std::end(kOps), op) == std::end(kOps)) {
        throw DriveFailure(kBadArgs, "\"op\": expected get_int, get_string, set_int, set_string, has, delete or list, got '" + op + "'");
    }
    // Answered before "key" is required, because listing is the one operation that needs no key.
    if (op == "list") {
        json keys = json::array();
        for (const auto& k : p.Keys()) keys.push_back(k);
        return keys;
    }
    const std::string key = requireString(r, "key");
    // The bounds given to integerArg are those of int, so the cast cannot change the number.
    if (op == "get_int") return p.GetInt(key, static_cast<int>(integerArg(r, "default", 0, INT_MIN, INT_MAX)));
    if (op == "get_string") return p.GetString(key, optionalString(r, "default").value_or(""));
    if (op == "has") return p.HasKey(key);
    // A write that was not stored must not read as done.
    auto stored = [&](bool ok) {
        if (!ok) throw DriveFailure(kIoError, "not stored: " + p.saveProblem());
    };
    if (op == "delete") {
        stored(p.DeleteKey(key));
        return nullptr;
    }
    if (op == "set_int") {
        // Checked separately because integerArg has a fallback of 0: without this line a request
        // with no "value" would store 0 over whatever the key held.
        if (!arg(r, "value")) throw DriveFailure(kBadArgs, "\"value\": expected the integer to store");
        const int value = static_cast<int>(integerArg(r, "value", 0, INT_MIN, INT_MAX));
        stored(p.SetInt(key, value));
        return value;
    }
    if (op == "set_string") {
        const std::string value = requireString(r, "value");
        stored(p.SetString(key, value));
        return value;
    }
    // Each name in kOps has returned by now. A name added to that list without a branch of its own
    // would end here and be refused.
    throw DriveFailure(kBadArgs, "\"op\": expected get_int, get_string, set_int, set_string, has, delete or list, got '" + op + "'");
}

// Returns the lines from "since" on, along with the log's next number. A caller that sends "next"
// back as "since" can follow the log piece by piece.
json log(DriveContext& c, const json& r) {
    // The lower bound of 0 matters for the cast: a negative number would wrap to a huge unsigned
    // one.
    const auto since = static_cast<std::size_t>(integerArg(r, "since", 0, 0, INT64_MAX));
    json lines = json::array();
    for (const auto& line : c.engine.log().since(since)) {
        lines.push_back({{"n", line.n}, {"level", std::string(toString(line.level))}, {"text", line.text}});
    }
    return {{"lines", lines}, {"next", c.engine.log().next()}};
}

// The answer is read back from the engine after the change, so it reports the engine's own state.
json focus(DriveContext& c, const json& r) {
    const bool value = requireBool(r, "value");
    c.engine.setApplicationFocus(value);
    return {{"focused", c.engine.applicationFocused()}};
}

json input(DriveContext& c, const json& r) {
    Input* in = c.engine.findModule<Input>();
    if (!in) throw DriveFailure(kNotFound, "the engine has no input module");
    const auto axis = optionalString(r, "axis");
    const auto key = optionalString(r, "key");
    const auto button = optionalString(r, "button");
    // Each optional counts as 0 or 1. No name at all gives 0, an axis with a key gives 2, and both
    // are refused.
    if (int(axis.has_value()) + int(key.has_value()) + int(button.has_value()) != 1) {
        throw DriveFailure(kBadArgs, "expected exactly one of \"axis\", \"key\", \"button\"");
    }
    // A key or button is tapped (down for the next frame, then up) unless "held" says
    // true (press and keep) or false (release).
    const std::optional<bool> held = optionalBool(r, "held");
    if (axis) {
        if (held) throw DriveFailure(kBadArgs, "\"held\": only for keys and buttons");
        // The fallback 0 for a missing "value" never reaches the axis, since the next check
        // refuses such a request.
        const auto value = static_cast<float>(numberArg(r, "value", 0, -1e9, 1e9));
        if (!arg(r, "value")) throw DriveFailure(kBadArgs, "\"value\": expected the axis value");
        if (!Input::isAxisName(*axis)) throw DriveFailure(kBadArgs, "\"axis\": unknown axis name '" + *axis + "'");
        in->setAxis(*axis, value);
        // The value is read back through GetAxis, so the answer shows what the game would read for
        // that axis.
        return {{"axis", *axis}, {"value", in->GetAxis(*axis)}};
    }
    if (arg(r, "value")) throw DriveFailure(kBadArgs, "\"value\": only for axes");
    // Names are checked before anything is pressed, so a refused request leaves the inputs as they
    // were.
    if (key && !Input::isKeyName(*key)) throw DriveFailure(kBadArgs, "\"key\": unknown key name '" + *key + "'");
    if (button && !Input::isButtonName(*button)) throw DriveFailure(kBadArgs, "\"button\": unknown button name '" + *button + "'");
    const std::string name = key ? *key : *button;
    // With "held" absent both lines run, press before release, which makes the tap. With true only
    // the press runs, with false only the release. Swapping the two lines would leave a tapped key
    // down.
    if (!held || *held) key ? in->pressKey(name) : in->pressButton(name);
    if (!held || !*held) key ? in->releaseKey(name) : in->releaseButton(name);
    return {{key ? "key" : "button", name}, {"held", held.value_or(false)}};
}

// Only sets a flag in the context. The handler still returns normally, so this command has an
// answer like the others.
json quit(DriveContext& c, const json&) {
    c.quit = true;
    return {{"quit", true}};
}

}  // namespace

// The list beside each name holds the request keys that its handler reads, so a key added to a
// handler belongs in its list too.
void addStateCommands(DriveCommands& commands) {
    commands.add("static", {"class", "field", "value"}, staticState);
    commands.add("prefs", {"op", "key", "value", "default"}, prefs);
    commands.add("log", {"since"}, log);
    commands.add("focus", {"value"}, focus);
    commands.add("input", {"axis", "key", "button", "value", "held"}, input);
    commands.add("quit", {}, quit);
}

}  // namespace mr::drive
