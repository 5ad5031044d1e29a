/*
 * Builds the objects of one SceneDef in three passes over the whole scene: create() walks the tree
 * depth first and records each object in made_, writeFields() fills the components, and
 * attachBindings() hooks listeners to their events. The later passes walk made_ instead of the
 * tree, and find an object's components and types through its firstComponent index into two
 * parallel arrays. References and binding targets are resolved from roots_, which is complete only
 * when create() is done. Problems leave through failScene, which throws, so no pass continues past
 * a bad entry.
 */
#include "engine/scene/SceneAssembler.h"

#include "engine/core/Engine.h"
#include "engine/core/HookGuard.h"
#include "engine/reflect/HandlerArgs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectRefs.h"
#include "engine/scene/SceneError.h"

#include <algorithm>

namespace mr {

namespace {

using nlohmann::json;

std::string namesOf(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

std::string registeredTypes(const TypeRegistry& types) {
    std::vector<std::string> names;
    for (const TypeInfo* t : types.all()) {
        if (t->create) names.push_back(t->name);
    }
    std::sort(names.begin(), names.end());
    return namesOf(names);
}

template <class Items>
std::string nameList(const Items& items) {
    std::vector<std::string> names;
    for (const auto& i : items) names.push_back(i.name);
    return namesOf(names);
}

}  // namespace

// `def` has to stay alive and unchanged throughout, because made_ and lastTypeName_ point into it.
// Nothing recorded here is cleared, so one assembler serves one scene.
void SceneAssembler::assemble(const SceneDef& def, const std::string& fileLabel) {
    file_ = fileLabel;
    for (const auto& o : def.objects) create(o, nullptr, nullptr);
    for (const auto& m : made_) writeFields(m);
    for (const auto& m : made_) attachBindings(m);
}

// An object's types and components are all pushed before its children recurse, so types_[n]
// belongs to components_[n]. If the first object has two components and its child one, their
// firstComponent values are 0 and 2.
void SceneAssembler::create(const ObjectDef& def, GameObject* parent, GameObject* prefabRoot) {
    // Types first, so a bad component fails before this object exists.
    const std::size_t first = types_.size();
    for (const auto& c : def.components) {
        // Runs of one type are common (a model's parts): the last answer is kept.
        const TypeInfo* info = lastTypeName_ && c.type == *lastTypeName_ ? lastType_ : engine_.types().find(c.type);
        if (!info) {
            failScene(def.path, "component '" + c.type + "'", "a known component type (" + registeredTypes(engine_.types()) + ")",
                      def.prefab);
        }
        if (!info->createIn)
            failScene(def.path, "component '" + c.type + "'", "a component type that can be created on its own", def.prefab);
        // Points at the name inside the SceneDef, so a repeated type costs one string comparison
        // in place of a registry lookup.
        lastTypeName_ = &c.type;
        lastType_ = info;
        types_.push_back(info);
    }

    GameObject& object = engine_.createObject(def.name, parent);
    if (!parent) roots_.push_back(&object);
    if (def.tag) object.setTag(*def.tag);
    Transform& t = object.transform();
    if (def.transform.position) t.setLocalPosition(*def.transform.position);
    if (def.transform.rotation) t.setLocalEulerAngles(*def.transform.rotation);
    if (def.transform.scale) t.setLocalScale(*def.transform.scale);
    if (def.active && !*def.active) object.SetActive(false);

    // An instance is its own base for "./", and its descendants inherit that base until a nested
    // instance sets another.
    GameObject* root = def.prefabInstance ? &object : prefabRoot;
    made_.push_back({&def, &object, first, root});
    for (std::size_t i = 0; i < def.components.size(); ++i) {
        const TypeInfo& type = *types_[first + i];
        Component* c = object.addComponent(type.createIn(engine_.objectPool()), type);
        if (def.components[i].enabled && !*def.components[i].enabled) c->setEnabled(false);
        components_.push_back(c);
    }
    for (const auto& child : def.children) create(child, &object, root);
}

// Fields are written in the order the JSON object iterates, not that of info.fields, so one
// field's write cannot count on another having happened.
void SceneAssembler::writeFields(const Made& made) {
    SceneObjectRefs refs(engine_, roots_);
    refs.setBase(made.prefabRoot);
    for (std::size_t i = 0; i < made.def->components.size(); ++i) {
        const ComponentDef& c = made.def->components[i];
        const TypeInfo& info = *types_[made.firstComponent + i];
        Component* component = components_[made.firstComponent + i];
        // Iterators rather than items(): its proxies build a key text for every step.
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it) {
            const std::string& name = it.key();
            const FieldInfo* field = info.field(name);
            if (!field) {
                failScene(made.def->path, "field '" + c.type + "." + name + "'", "one of its fields (" + nameList(info.fields) + ")",
                          made.def->prefab);
            }
            FieldError error;
            if (!field->write(component, it.value(), refs, error)) {
                failScene(made.def->path, "field '" + c.type + "." + name + error.at + "'", error.expected, made.def->prefab);
            }
        }
        // Checked after the writes, so a misspelt required field is reported as an unknown field,
        // with the real ones listed, rather than as a missing value.
        for (const auto& field : info.fields) {
            if (field.required && !c.fields.contains(field.name)) {
                failScene(made.def->path, "field '" + c.type + "." + field.name + "'", "a value: this field is required",
                          made.def->prefab);
            }
        }
    }
}

void SceneAssembler::attachBindings(const Made& made) {
    for (std::size_t i = 0; i < made.def->components.size(); ++i) {
        const ComponentDef& c = made.def->components[i];
        // Most components bind nothing, and walking an empty JSON object still builds its
        // iterators' key texts.
        if (c.bindings.empty()) continue;
        const TypeInfo& info = *types_[made.firstComponent + i];
        for (const auto& [eventName, calls] : c.bindings.items()) {
            // The quote opened here stays open so that attachCall can extend the place: a missing
            // target in the first call of Button.onClick reads "binding
            // 'Button.onClick[0].target'".
            const std::string where = "binding '" + c.type + "." + eventName;
            const EventInfo* event = info.event(eventName);
            if (!event) failScene(made.def->path, where + "'", "one of its events (" + nameList(info.events) + ")", made.def->prefab);
            if (!calls.is_array()) failScene(made.def->path, where + "'", "a list of calls, got " + describeJson(calls), made.def->prefab);
            for (std::size_t k = 0; k < calls.size(); ++k) {
                attachCall(made, i, *event, calls[k], where + "[" + std::to_string(k) + "]");
            }
        }
    }
}

void SceneAssembler::attachCall(const Made& made, std::size_t index, const EventInfo& event, const json& call,
                                const std::string& where) {
    const ComponentDef& c = made.def->components[index];
    Component& sourceComponent = *components_[made.firstComponent + index];
    const std::string& path = made.def->path;
    const std::string& prefab = made.def->prefab;
    // Throws through failScene, so the code after a check may use what was tested, such as
    // dereferencing `target`, `object` or `handler`.
    auto fail = [&](const std::string& key, const std::string& expected) {
        failScene(path, where + (key.empty() ? "" : "." + key) + "'", expected, prefab);
    };
    if (!call.is_object()) fail("", "a call: {\"target\", \"component\", \"handler\"[, \"arg\"]} or {\"target\", \"setActive\"}, got " + describeJson(call));
    for (const auto& [key, value] : call.items()) {
        if (key != "target" && key != "component" && key != "handler" && key != "arg" && key != "setActive") {
            fail(key, "one of the keys target, component, handler, arg, setActive");
        }
    }
    auto target = call.find("target");
    if (target == call.end() || !target->is_string()) fail("target", "the path of the object to call");
    // The base is that of the object carrying the binding, so with "./" paths two instances of one
    // prefab each call their own parts.
    SceneObjectRefs refs(engine_, roots_);
    refs.setBase(made.prefabRoot);
    GameObject* object = refs.findObject(target->get<std::string>());
    if (!object) fail("target", "an existing object, but nothing is at path '" + target->get<std::string>() + "' (dangling reference)");

    const std::string source = "'" + path + "' " + c.type + "." + event.name;
    Log& log = engine_.log();

    if (auto set = call.find("setActive"); set != call.end()) {
        if (call.contains("component") || call.contains("handler") || call.contains("arg")) {
            fail("setActive", "either setActive or component and handler, not both");
        }
        if (!set->is_boolean()) fail("setActive", "true or false, got " + describeJson(*set));
        const bool value = set->get<bool>();
        WeakRef<GameObject> ref(object);
        const std::string label = target->get<std::string>();
        // The listener may run long after loading, when the target is gone; the weak reference
        // turns that into a warning. The texts are captured by value so they do not depend on the
        // SceneDef, while the log is captured by reference and has to outlive the listener.
        event.addListener(sourceComponent, [ref, value, label, source, &log] {
            if (GameObject* o = ref.get()) {
                o->SetActive(value);
            } else {
                log.warning("Binding " + source + ": object '" + label + "' is gone; SetActive not done");
            }
        });
        return;
    }

    auto compName = call.find("component");
    if (compName == call.end() || !compName->is_string()) fail("component", "the type of the component to call (or \"setActive\")");
    auto handlerName = call.find("handler");
    if (handlerName == call.end() || !handlerName->is_string()) fail("handler", "the name of the handler to call");
    Component* receiver = object->componentByTypeName(compName->get<std::string>());
    if (!receiver) {
        fail("component", "a component the target carries, but '" + object->path() + "' has no " + compName->get<std::string>());
    }
    // The receiver is found on the object, the handler in the registry under the same written
    // name. An unregistered name leaves receiverInfo null and ends in the last failure below, with
    // "none" as its list.
    const TypeInfo* receiverInfo = engine_.types().find(compName->get<std::string>());
    const HandlerInfo* handler = receiverInfo ? receiverInfo->handler(handlerName->get<std::string>()) : nullptr;
    if (!handler) {
        std::vector<std::string> names;
        if (receiverInfo) {
            for (const auto& h : receiverInfo->handlers) {
                if (h.bindable) names.push_back(signature(h));
            }
            // Tells a handler that exists but is closed to scene data from a misspelt one, so the
            // message can say which it is.
            if (receiverInfo->privateHandler(handlerName->get<std::string>())) {
                fail("handler", "a handler scene data may bind, but " + compName->get<std::string>() + "." +
                                    handlerName->get<std::string>() + " is private to the component (" + namesOf(names) + ")");
            }
        }
        fail("handler", "a handler of " + compName->get<std::string>() + " (" + namesOf(names) + ")");
    }
    HandlerArg arg;
    std::string expected;
    // Null means the key is absent, which differs from "arg": null, where `given` points at a JSON
    // null.
    const json* given = call.contains("arg") ? &call.at("arg") : nullptr;
    // Converted once, while binding: a wrong argument fails the load, and the listener passes the
    // same ready value at each call.
    if (!toHandlerArg(*handler, given, arg, expected)) fail("arg", expected);

    WeakRef<Component> ref(receiver);
    auto invoke = handler->call;
    const std::string label = "'" + object->path() + "' " + compName->get<std::string>() + "." + handler->name;
    // Carries the source along with the handler, for example "press (bound to 'Menu/Play'
    // Button.onClick)", so a report from guardHook can be traced to its binding.
    const std::string hook = handler->name + " (bound to " + source + ")";
    event.addListener(sourceComponent, [ref, invoke, arg, label, hook, source, &log] {
        if (Component* r = ref.get()) {
            guardHook(*r, hook, [&] { invoke(*r, arg); });
        } else {
            log.warning("Binding " + source + ": " + label + " is gone; not called");
        }
    });
}

}  // namespace mr
