// scene, find, tree, get, set, call, click: looking at and acting on the loaded objects.
#include "app/drive/DriveArgs.h"
#include "app/drive/DriveProtocol.h"
#include "engine/core/Engine.h"
#include "engine/reflect/HandlerArgs.h"
#include "engine/scene/ObjectRefs.h"
#include "engine/ui/Button.h"

namespace mr::drive {

namespace {

using nlohmann::json;

// Transform is put in front by hand, so an object with a single component X lists ["Transform",
// "X"]. "active" is the object's own flag, while "activeInHierarchy" is asked for separately and
// is the one click() tests.
json describe(const GameObject& o) {
    json components = json::array({"Transform"});
    for (const auto& c : o.components()) components.push_back(std::string(c->typeName()));
    return {{"path", o.path()},
            {"name", o.name()},
            {"active", o.activeSelf()},
            {"activeInHierarchy", o.activeInHierarchy()},
            {"tag", o.tag()},
            {"components", components}};
}

// Walks from the object up to its root, because an object under a parent that is about to be
// destroyed may not carry the request itself.
bool live(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent()) {
        if (p->destroyRequested()) return false;
    }
    return true;
}

json scene(DriveContext& c, const json&) {
    const Scene& s = c.engine.scenes().GetActiveScene();
    return {{"name", s.name}, {"index", s.buildIndex}};
}

// Takes a path or a component type. Without "all" the result is one description, with it a list.
json find(DriveContext& c, const json& r) {
    const bool all = optionalBool(r, "all").value_or(false);
    const auto path = optionalString(r, "path");
    const auto type = optionalString(r, "component");
    // Equal means both keys are given or both are missing, and either case is refused.
    if (path.has_value() == type.has_value()) throw DriveFailure(kBadArgs, "expected either \"path\" or \"component\"");
    if (path) {
        // objectAt() throws for an unknown path, so even with "all" that is a not_found failure
        // and not an empty list.
        GameObject& o = objectAt(c.engine, r);
        return all ? json::array({describe(o)}) : describe(o);
    }
    json found = json::array();
    for (const auto& o : c.engine.objects()) {
        if (!live(*o) || !o->componentByTypeName(*type)) continue;
        // Without "all" the first live match in the engine's object order wins.
        if (!all) return describe(*o);
        found.push_back(describe(*o));
    }
    // Without "all" the loop returns at its first match, so getting here means there was none.
    // With "all" an empty list is a valid result.
    if (!all) throw DriveFailure(kNotFound, "no object carries " + *type);
    return found;
}

// Depth first, with a parent listed before its children. An object about to be destroyed cuts off
// its whole subtree, which agrees with what live() tells find().
void addTree(const GameObject& o, json& out) {
    if (o.destroyRequested()) return;
    out.push_back(describe(o));
    for (const GameObject* child : o.children()) addTree(*child, out);
}

json tree(DriveContext& c, const json&) {
    json out = json::array();
    for (const auto& o : c.engine.objects()) {
        // Starts from roots only, since addTree() reaches the children itself and they would
        // otherwise be listed twice.
        if (!o->parent()) addTree(*o, out);
    }
    return out;
}

// Transform and GameObject are parts of every object rather than components; they answer to
// the same get and set.
struct BuiltinField {
    const char* name;
    std::function<json(GameObject&)> get;
    // Left null for a read-only field. access() tests for that first, because calling an empty
    // std::function throws.
    std::function<std::string(GameObject&, const json&)> set;  // "" or what was expected
};

// Decodes into a local vector and calls apply only when that worked, so a malformed value leaves
// the transform as it was. The returned text is the codec's error, or empty on success.
std::string setVec(const json& v, const std::function<void(const glm::vec3&)>& apply) {
    glm::vec3 value{0.0f};
    FieldError error;
    if (!reflect_detail::codecFor<glm::vec3>()->write(&value, v, NoRefs(), error)) return error.message();
    apply(value);
    return {};
}

json vecJson(const glm::vec3& v) {
    const auto codec = reflect_detail::codecFor<glm::vec3>();
    return codec->read(&v);
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// lambdas receive the object as an argument, which lets one table serve every object.
const std::vector<BuiltinField>& transformFields() {
    static const std::vector<BuiltinField> fields = {
        {"position", [](GameObject& o) { return vecJson(o.transform().position()); },
         [](GameObject& o, const json& v) { return setVec(v, [&](const glm::vec3& p) { o.transform().setPosition(p); }); }},
        {"localPosition", [](GameObject& o) { return vecJson(o.transform().localPosition()); },
         [](GameObject& o, const json& v) { return setVec(v, [&](const glm::vec3& p) { o.transform().setLocalPosition(p); }); }},
        {"eulerAngles", [](GameObject& o) { return vecJson(o.transform().eulerAngles()); },
         [](GameObject& o, const json& v) { return setVec(v, [&](const glm::vec3& e) { o.transform().setEulerAngles(e); }); }},
        {"localEulerAngles", [](GameObject& o) { return vecJson(o.transform().localEulerAngles()); },
         [](GameObject& o, const json& v) { return setVec(v, [&](const glm::vec3& e) { o.transform().setLocalEulerAngles(e); }); }},
        {"localScale", [](GameObject& o) { return vecJson(o.transform().localScale()); },
         [](GameObject& o, const json& v) { return setVec(v, [&](const glm::vec3& s) { o.transform().setLocalScale(s); }); }},
        {"forward", [](GameObject& o) { return vecJson(o.transform().forward()); }, nullptr},
    };
    return fields;
}

const std::vector<BuiltinField>& objectFields() {
    static const std::vector<BuiltinField> fields = {
        {"active", [](GameObject& o) { return json(o.activeSelf()); },
         [](GameObject& o, const json& v) -> std::string {
             // Checked here because get<bool>() throws a JSON type error on anything else, and the
             // session would report that as "internal" instead of bad_args.
             if (!v.is_boolean()) return "expected true or false, got " + describeJson(v);
             o.SetActive(v.get<bool>());
             return {};
         }},
        {"activeInHierarchy", [](GameObject& o) { return json(o.activeInHierarchy()); }, nullptr},
        {"tag", [](GameObject& o) { return json(o.tag()); },
         [](GameObject& o, const json& v) -> std::string {
             if (!v.is_string()) return "expected a text, got " + describeJson(v);
             o.setTag(v.get<std::string>());
             return {};
         }},
        {"name", [](GameObject& o) { return json(o.name()); }, nullptr},
        {"path", [](GameObject& o) { return json(o.path()); }, nullptr},
    };
    return fields;
}

// A field of the request's object and component, read (no value) or written.
json access(DriveContext& c, const json& r, bool write) {
    GameObject& o = objectAt(c.engine, r);
    const std::string type = requireString(r, "component");
    const std::string name = requireString(r, "field");
    // at() throws when the key is missing, so set() checks for it before calling with write true.
    const json* value = write ? &r.at("value") : nullptr;

    // These two names are resolved before the component lookup, so they always mean the built-in
    // tables.
    if (type == "Transform" || type == "GameObject") {
        const auto& fields = type == "Transform" ? transformFields() : objectFields();
        for (const auto& f : fields) {
            if (name != f.name) continue;
            if (!write) return f.get(o);
            if (!f.set) throw DriveFailure(kBadArgs, type + "." + name + " is read-only");
            if (std::string error = f.set(o, *value); !error.empty()) throw DriveFailure(kBadArgs, type + "." + name + ": " + error);
            // A write answers with the field read back, so the caller sees what the object now
            // holds, which may differ from what was sent.
            return f.get(o);
        }
        std::vector<std::string> names;
        for (const auto& f : fields) names.push_back(f.name);
        throw DriveFailure(kNotFound, type + " has no field '" + name + "' (it has: " + joined(names) + ")");
    }

    Component* component = o.componentByTypeName(type);
    if (!component) {
        std::vector<std::string> names;
        for (const auto& comp : o.components()) names.push_back(std::string(comp->typeName()));
        throw DriveFailure(kNotFound, "'" + o.path() + "' has no " + type + " (it has: " + joined(names) + ")");
    }
    // A component may have no type info. Its field list is then empty, but "enabled" below still
    // works.
    const TypeInfo* info = component->typeInfo();
    const FieldInfo* field = info ? info->field(name) : nullptr;
    if (!field) {
        // Reached only when the type has no reflected field of that name, so a type that reflects
        // its own "enabled" is served by that field instead.
        if (name == "enabled") {
            if (!write) return component->enabled();
            if (!value->is_boolean()) throw DriveFailure(kBadArgs, type + ".enabled: expected true or false, got " + describeJson(*value));
            component->setEnabled(value->get<bool>());
            return component->enabled();
        }
        std::vector<std::string> names;
        if (info) {
            for (const auto& f : info->fields) names.push_back(f.name);
        }
        names.push_back("enabled");
        throw DriveFailure(kNotFound, type + " has no field '" + name + "' (it has: " + joined(names) + ")");
    }
    if (!write) return field->get(*component);
    // Reports a refused value as text, which becomes bad_args here; an empty text means success
    // and leads to the read back below.
    const std::string error = field->set(*component, *value, LoadedObjectRefs(c.engine));
    if (!error.empty()) throw DriveFailure(kBadArgs, type + "." + name + ": " + error);
    return field->get(*component);
}

json get(DriveContext& c, const json& r) { return access(c, r, false); }

json set(DriveContext& c, const json& r) {
    // Only presence is checked. An explicit null counts as a value and is left for the field to
    // accept or refuse.
    if (!r.contains("value")) throw DriveFailure(kBadArgs, "\"value\": expected the value to write");
    return access(c, r, true);
}

// Callback arguments of `call`: {"probe": "NAME"} counts and logs "probe NAME" when invoked.
class ProbeCallbacks final : public CallContext {
public:
    ProbeCallbacks(Log& log, std::shared_ptr<ProbeCounts> probes) : log_(log), probes_(std::move(probes)) {}
    // A null argument yields an empty function and counts as success. Anything that fits neither
    // form returns false with `expected` filled in for the error message.
    bool makeCallback(const json& given, std::function<void()>& out, std::string& expected) const override {
        if (given.is_null()) {
            out = nullptr;
            return true;
        }
        // The size test refuses extra keys, so {"probe": "a", "x": 1} fails. For a non-object `it`
        // is set to end(), which the next test catches before dereferencing it.
        const auto it = given.is_object() && given.size() == 1 ? given.find("probe") : given.end();
        if (it == given.end() || !it->is_string() || it->get<std::string>().empty()) {
            expected = "{\"probe\": \"NAME\"} or null for a callback, got " + describeJson(given);
            return false;
        }
        const std::string name = it->get<std::string>();
        {
            std::lock_guard lock(probes_->mutex);
            // Registers the name at zero, so `probes` also shows a callback that was never
            // invoked. emplace leaves an existing entry alone: a name already counted twice stays
            // at 2 when it is handed out again.
            probes_->counts.emplace(name, 0);
        }
        // Captures the log pointer, a share of the counts and a copy of the name, but not `this`:
        // the ProbeCallbacks object is a local of call() and is gone if the operation invokes the
        // callback later. The log is not owned, so it has to outlive the callback.
        out = [log = &log_, probes = probes_, name] {
            {
                std::lock_guard lock(probes->mutex);
                // operator[] starts again from zero if `probes` with reset has removed the entry
                // since the callback was made.
                ++probes->counts[name];
            }
            // Outside the lock, which therefore covers only the count and is not held while the
            // log works.
            log->info("probe " + name);
        };
        return true;
    }

private:
    Log& log_;
    std::shared_ptr<ProbeCounts> probes_;
};

// Looks for an operation first and for a handler second, so an operation hides a handler of the
// same name. Operations take a list of arguments, may receive probe callbacks and return a result;
// handlers take at most one argument and answer null.
json call(DriveContext& c, const json& r) {
    GameObject& o = objectAt(c.engine, r);
    const std::string type = requireString(r, "component");
    const std::string method = requireString(r, "method");
    const json* args = arg(r, "args");
    if (args && !args->is_array()) throw DriveFailure(kBadArgs, "\"args\": expected a list of arguments");
    Component* component = o.componentByTypeName(type);
    if (!component) throw DriveFailure(kNotFound, "'" + o.path() + "' has no " + type);
    const TypeInfo* info = component->typeInfo();
    if (const OperationInfo* operation = info ? info->operation(method) : nullptr) {
        json result;
        std::string error;
        const ProbeCallbacks callbacks(c.engine.log(), c.probes);
        // Missing "args" are passed as an empty list, so the operation itself judges whether it
        // can do without arguments.
        if (!operation->invoke(*component, args ? *args : json::array(), callbacks, result, error)) {
            throw DriveFailure(kBadArgs, signature(*operation) + ": " + error);
        }
        return result;
    }
    const HandlerInfo* handler = info ? info->handler(method) : nullptr;
    if (!handler) {
        // Told apart from an unknown name, so the caller learns that the method exists but cannot
        // be reached this way.
        if (info && info->privateHandler(method)) {
            throw DriveFailure(kNotFound, type + "." + method + " is private to the component: it can be listed, not called");
        }
        std::vector<std::string> names;
        if (info) {
            for (const auto& op : info->operations) names.push_back(signature(op));
            for (const auto& h : info->handlers) {
                // Handlers that are not bindable are left out of the list of suggestions.
                if (h.bindable) names.push_back(signature(h));
            }
        }
        throw DriveFailure(kNotFound, type + " has no handler '" + method + "' (it has: " + joined(names) + ")");
    }
    if (args && args->size() > 1) throw DriveFailure(kBadArgs, "\"args\": " + signature(*handler) + " takes at most one argument");
    HandlerArg value;
    std::string expected;
    // Null when "args" is missing or empty, and toHandlerArg() then decides whether the handler
    // can go without. For "args": [5] it points at the 5.
    const json* given = args && !args->empty() ? &args->at(0) : nullptr;
    if (!toHandlerArg(*handler, given, value, expected)) throw DriveFailure(kBadArgs, "expected " + expected);
    handler->call(*component, value);
    return nullptr;
}

// The checks run from the most basic obstacle to the most specific: no Button, then an inactive
// object, then a Button that cannot be clicked. Each has its own error code, and the first that
// applies is reported.
json click(DriveContext& c, const json& r) {
    GameObject& o = objectAt(c.engine, r);
    Button* button = o.GetComponent<Button>();
    if (!button) throw DriveFailure(kNotFound, "'" + o.path() + "' carries no Button");
    if (!o.activeInHierarchy()) throw DriveFailure(kNotActive, "'" + o.path() + "' is not active in the hierarchy");
    if (!button->clickable()) throw DriveFailure(kNotInteractable, "the Button of '" + o.path() + "' is not interactable or not enabled");
    button->click();
    return {{"clicked", o.path()}};
}

}  // namespace

// The key lists are what the session checks requests against, so a handler that starts reading a
// new key needs it added here, or the request is refused before the handler runs.
void addInspectCommands(DriveCommands& commands) {
    commands.add("scene", {}, scene);
    commands.add("find", {"path", "component", "all"}, find);
    commands.add("tree", {}, tree);
    commands.add("get", {"path", "component", "field"}, get);
    commands.add("set", {"path", "component", "field", "value"}, set);
    commands.add("call", {"path", "component", "method", "args"}, call);
    commands.add("click", {"path"}, click);
}

}  // namespace mr::drive
