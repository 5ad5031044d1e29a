/*
 * Turns scene JSON into a SceneDef with its prefab instances expanded. parse() sends each entry to
 * parseNode(), which hands it to parsePlain() or parseInstance(); an instance parses its template
 * through parseNode() again and then lays its own changes over the result, so nested prefabs come
 * out of the same recursion. The whole run shares localPrefabs_, the count of objects and
 * expanding_, the stack of prefabs being unfolded, which serves the cycle check and tells messages
 * where data came from. The JSON is read in place through pointers, so it must outlive the parse.
 * The first problem throws SceneLoadFailure.
 */
#include "engine/scene/SceneParser.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneError.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace mr {

namespace {

using nlohmann::json;

// The keys each kind of entry may hold, in the order its messages list them; `Key` numbers them.
struct SceneKeys {
    // The enumerators are indices into `names`, here and in the structs below, so both lists have
    // to change together and keep the same order: Prefabs is 2 and names[2] is "prefabs".
    enum Key { Name, Objects, Prefabs };
    static constexpr std::array<std::string_view, 3> names = {"name", "objects", "prefabs"};
};
struct ObjectKeys {
    enum Key { Name, Tag, Active, Transform, Components, Children };
    static constexpr std::array<std::string_view, 6> names = {"name", "tag", "active", "transform", "components", "children"};
};
struct InstanceKeys {
    enum Key { Prefab, Name, Tag, Active, Transform, Overrides, Components, Children };
    static constexpr std::array<std::string_view, 8> names = {"prefab",    "name",      "tag",        "active",
                                                              "transform", "overrides", "components", "children"};
};
struct ComponentKeys {
    enum Key { Type, Enabled, Fields, Bindings };
    static constexpr std::array<std::string_view, 4> names = {"type", "enabled", "fields", "bindings"};
};
struct TransformKeys {
    enum Key { Position, Rotation, Scale };
    static constexpr std::array<std::string_view, 3> names = {"position", "rotation", "scale"};
};
struct OverrideKeys {
    enum Key { Active, Tag, Transform, Components };
    static constexpr std::array<std::string_view, 4> names = {"active", "tag", "transform", "components"};
};
struct ComponentChangeKeys {
    enum Key { Enabled, Fields, Bindings };
    static constexpr std::array<std::string_view, 3> names = {"enabled", "fields", "bindings"};
};

template <std::size_t N>
std::string keyList(const std::array<std::string_view, N>& keys) {
    std::string out;
    for (std::string_view k : keys) {
        if (!out.empty()) out += ", ";
        out += k;
    }
    return out;
}

// The members of one JSON object that `Keys` knows, found in a single walk over it, and the
// first member (in the object's own order) that it does not know. Callers report that one where
// their checks come to it, so a file with several faults still names the same one first.
template <class Keys>
class KnownMembers {
public:
    // `object` must hold a JSON object, or get_ref throws. The values and the unknown key are kept
    // as addresses into it, so it has to outlive this. Walking object_t yields the stored pairs
    // themselves, which makes &key the address of the object's own key.
    explicit KnownMembers(const json& object) {
        for (const auto& [key, value] : object.get_ref<const json::object_t&>()) {
            const auto known = std::find(Keys::names.begin(), Keys::names.end(), key);
            if (known != Keys::names.end()) {
                values_[static_cast<std::size_t>(known - Keys::names.begin())] = &value;
            } else if (!unknown_) {
                unknown_ = &key;
            }
        }
    }

    // Null when the object lacks the key; a key present with a JSON null gives a pointer to that
    // null instead.
    const json* operator[](typename Keys::Key key) const { return values_[key]; }
    bool allKnown() const { return unknown_ == nullptr; }

    // `where` is a place inside `object` ("transform", "component 2"), or empty.
    void refuseUnknown(const std::string& object, const std::string& where) const {
        if (!unknown_) return;
        failScene(object, (where.empty() ? "" : where + ", ") + "key '" + *unknown_ + "'", "one of the keys " + keyList(Keys::names));
    }

private:
    std::array<const json*, Keys::names.size()> values_{};
    const std::string* unknown_ = nullptr;
};

// Hands back a reference to the argument or to the static text, so the caller has to keep
// `parentPath` alive while it uses the result.
const std::string& topLevelOr(const std::string& parentPath) {
    static const std::string topLevel = "(top level)";
    return parentPath.empty() ? topLevel : parentPath;
}

// The returned text lives inside `v`, so it is valid only as long as that JSON is.
const std::string& requireString(const json& v, const std::string& object, const std::string& where) {
    if (!v.is_string()) failScene(object, where, "a text, got " + describeJson(v));
    return v.get_ref<const std::string&>();
}

bool requireBool(const json& v, const std::string& object, const std::string& where) {
    if (!v.is_boolean()) failScene(object, where, "true or false, got " + describeJson(v));
    return v.get<bool>();
}

const std::string& checkedName(const json& v, const std::string& object, const std::string& where) {
    const std::string& name = requireString(v, object, where);
    // "." and ".." would read as steps of a path where objects are named by their paths.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        failScene(object, where, "a non-empty object name without '/', other than \".\" and \"..\", got " + describeJson(v));
    }
    return name;
}

void readTransformVector(const json& v, const char* key, std::optional<glm::vec3>& slot, const std::string& object) {
    // readFloats fills three floats starting at &value.x, which relies on x, y and z lying next to
    // each other in glm::vec3.
    glm::vec3 value{0.0f};
    if (!reflect_detail::readFloats(v, 3, &value.x)) {
        // The vector's own codec words what was wrong, as it does for a vector field.
        FieldError error;
        reflect_detail::codecFor<glm::vec3>()->write(&value, v, NoRefs(), error);
        failScene(object, std::string("transform.") + key, error.expected);
    }
    slot = value;
}

void parseTransform(const json& j, TransformDef& out, const std::string& object) {
    if (!j.is_object()) failScene(object, "key 'transform'", "an object with position, rotation, scale, got " + describeJson(j));
    const KnownMembers<TransformKeys> m(j);
    m.refuseUnknown(object, "transform");
    if (const json* v = m[TransformKeys::Position]) readTransformVector(*v, "position", out.position, object);
    if (const json* v = m[TransformKeys::Rotation]) readTransformVector(*v, "rotation", out.rotation, object);
    if (const json* v = m[TransformKeys::Scale]) readTransformVector(*v, "scale", out.scale, object);
}

// An instance that gives only a position keeps the template's rotation and scale; a vector that is
// given replaces all three of its numbers.
void mergeTransform(TransformDef& into, const TransformDef& from) {
    if (from.position) into.position = from.position;
    if (from.rotation) into.rotation = from.rotation;
    if (from.scale) into.scale = from.scale;
}

// Override values replace template values, except records (objects), merged key by key.
void mergeFieldValue(json& into, const json& from) {
    // A key missing from `into` is created as null by into[k] and then overwritten, so new keys
    // are added. {"a": 1, "b": {"x": 1, "y": 2}} merged with {"b": {"y": 5}} becomes {"a": 1, "b":
    // {"x": 1, "y": 5}}; lists are replaced whole.
    if (into.is_object() && from.is_object()) {
        for (const auto& [k, v] : from.items()) mergeFieldValue(into[k], v);
    } else {
        into = from;
    }
}

// Walks down one part at a time: in "Body/Wheel" the slash is at 4, so "Body" is cut from 0 and
// "Wheel" from 5. An empty part, as in "" or "Body/", matches nothing because object names are
// never empty. Of siblings with the same name the first is taken.
ObjectDef* findDescendant(ObjectDef& root, const std::string& relative) {
    if (relative == ".") return &root;
    ObjectDef* current = &root;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t slash = relative.find('/', start);
        const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        ObjectDef* next = nullptr;
        for (auto& c : current->children) {
            if (c.name == part) {
                next = &c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}

}  // namespace

// At the top the parent is empty and the path is the bare name, with no leading '/'.
std::string joinPath(const std::string& parent, const std::string& name) {
    if (parent.empty()) return name;
    std::string path;
    path.reserve(parent.size() + 1 + name.size());
    path.append(parent).append(1, '/').append(name);
    return path;
}

SceneDef SceneParser::parse(const json& root) {
    if (!root.is_object()) failScene("", "", "a scene: an object with \"objects\", got " + describeJson(root));
    const KnownMembers<SceneKeys> m(root);
    m.refuseUnknown("", "");
    if (const json* name = m[SceneKeys::Name]) requireString(*name, "", "key 'name'");
    if (const json* prefabs = m[SceneKeys::Prefabs]) {
        if (!prefabs->is_object()) failScene("", "key 'prefabs'", "an object of prefab name -> object template, got " + describeJson(*prefabs));
        for (const auto& [name, templ] : prefabs->items()) {
            if (!templ.is_object()) failScene("", "prefab '" + name + "'", "an object template, got " + describeJson(templ));
        }
        // Set before the objects are read, since their instances look here first. Only the outer
        // shape of each template is checked above; its content is checked when an instance expands
        // it, so a fault inside an unused template does not stop the load.
        localPrefabs_ = prefabs;
    }
    const json* objects = m[SceneKeys::Objects];
    if (!objects || !objects->is_array()) {
        failScene("", "key 'objects'", "a list of objects, got " + (objects ? describeJson(*objects) : std::string("nothing")));
    }
    SceneDef def;
    def.objects.reserve(objects->size());
    for (const auto& o : *objects) def.objects.push_back(parseNode(o, "", 0, nullptr));
    return def;
}

ObjectDef SceneParser::parseNode(const json& j, const std::string& parentPath, int depth, const std::string* nameOverride) {
    if (!j.is_object()) failScene(topLevelOr(parentPath), "child object", "an object, got " + describeJson(j));
    // Objects at the top have depth 0, so the deepest allowed is kMaxObjectDepth - 1. An instance
    // and the root of its template share one depth, because they become the same object.
    if (depth >= kMaxObjectDepth)
        failScene(topLevelOr(parentPath), "", "objects nested at most " + std::to_string(kMaxObjectDepth) + " deep");
    if (j.contains("prefab")) return parseInstance(j, parentPath, depth, nameOverride);
    return parsePlain(j, parentPath, depth, nameOverride);
}

// `nameOverride` is the name chosen by the instance this template is expanded for. The template
// then needs no name of its own, but one it does have is still checked.
ObjectDef SceneParser::parsePlain(const json& j, const std::string& parentPath, int depth, const std::string* nameOverride) {
    ObjectDef def;
    const std::string& here = topLevelOr(parentPath);
    // Counted here and not in parseInstance: an instance ends in one plain root, so it counts
    // once, and the objects inside a template count again at each use.
    if (++objectCount_ > kMaxObjects) failScene(here, "", "at most " + std::to_string(kMaxObjects) + " objects in a scene");
    const std::string_view prefab = expanding_.empty() ? std::string_view() : expanding_.back();
    const KnownMembers<ObjectKeys> m(j);
    if (nameOverride) {
        def.name = *nameOverride;
    } else {
        const json* name = m[ObjectKeys::Name];
        if (!name) failScene(here, "child object", "a \"name\" for every object", std::string(prefab));
        def.name = checkedName(*name, here, "key 'name'");
    }
    def.path = joinPath(parentPath, def.name);
    def.prefab = prefab;
    try {
        m.refuseUnknown(def.path, "");
        if (nameOverride) {
            if (const json* name = m[ObjectKeys::Name]) checkedName(*name, def.path, "key 'name'");
        }
        if (const json* tag = m[ObjectKeys::Tag]) def.tag = requireString(*tag, def.path, "key 'tag'");
        if (const json* active = m[ObjectKeys::Active]) def.active = requireBool(*active, def.path, "key 'active'");
        if (const json* t = m[ObjectKeys::Transform]) parseTransform(*t, def.transform, def.path);
        if (const json* comps = m[ObjectKeys::Components]) parseComponents(*comps, def, "component ");
        parseChildren(m[ObjectKeys::Children], def, depth);
    } catch (SceneLoadFailure& f) {
        // Only a failure at this very object gets this prefab's name; one from a deeper object
        // keeps what it has. The failure is caught by reference and rethrown with a bare throw, so
        // the change travels with it.
        if (f.error.prefab.empty() && f.error.object == def.path) f.error.prefab = prefab;
        throw;
    }
    return def;
}

// Appends, because an instance adds its children after those of its template. A name override
// stops here: it renames the root alone.
void SceneParser::parseChildren(const json* children, ObjectDef& parent, int depth) {
    if (!children) return;
    if (!children->is_array()) failScene(parent.path, "key 'children'", "a list of objects, got " + describeJson(*children));
    parent.children.reserve(parent.children.size() + children->size());
    for (const auto& c : *children) parent.children.push_back(parseNode(c, parent.path, depth + 1, nullptr));
}

void SceneParser::parseComponents(const json& comps, ObjectDef& def, const char* kind) {
    if (!comps.is_array()) failScene(def.path, "key 'components'", "a list of components, got " + describeJson(comps));
    def.components.reserve(def.components.size() + comps.size());
    // `i` counts within this list, not within def.components: an instance adding one component to
    // a template with two calls it "added component 0", though it is stored at index 2.
    for (std::size_t i = 0; i < comps.size(); ++i) def.components.push_back(parseComponent(comps[i], def.path, kind, i));
}

ComponentDef SceneParser::parseComponent(const json& j, const std::string& objectPath, const char* kind, std::size_t index) {
    auto where = [&] { return kind + std::to_string(index); };
    if (!j.is_object()) failScene(objectPath, where(), "an object with \"type\", got " + describeJson(j));
    const KnownMembers<ComponentKeys> m(j);
    if (!m.allKnown()) m.refuseUnknown(objectPath, where());
    ComponentDef c;
    const json* type = m[ComponentKeys::Type];
    if (!type) failScene(objectPath, where(), "a \"type\" naming the component");
    // The place of a value in a message is worded only when the value is wrong.
    if (!type->is_string()) requireString(*type, objectPath, where() + ", key 'type'");
    c.type = type->get_ref<const std::string&>();
    auto label = [&] { return "component '" + c.type + "'"; };
    if (const json* enabled = m[ComponentKeys::Enabled]) {
        if (!enabled->is_boolean()) requireBool(*enabled, objectPath, label() + ", key 'enabled'");
        c.enabled = enabled->get<bool>();
    }
    if (const json* fields = m[ComponentKeys::Fields]) {
        if (!fields->is_object())
            failScene(objectPath, label() + ", key 'fields'", "an object of field name -> value, got " + describeJson(*fields));
        // A copy, so overrides change this instance and leave the template's JSON as it was for
        // the next one.
        c.fields = *fields;
    }
    if (const json* bindings = m[ComponentKeys::Bindings]) {
        if (!bindings->is_object()) {
            failScene(objectPath, label() + ", key 'bindings'", "an object of event name -> list of calls, got " + describeJson(*bindings));
        }
        c.bindings = *bindings;
    }
    return c;
}

// A template in the scene file hides a library prefab of the same name. The library fills `why`
// when it refuses a name; the general text is used when nothing was written there.
const json* SceneParser::findTemplate(const std::string& name, std::string& why) {
    if (localPrefabs_) {
        if (auto it = localPrefabs_->find(name); it != localPrefabs_->end()) return &*it;
    }
    if (library_) {
        if (const json* t = library_->find(name, why)) return t;
    }
    if (why.empty()) why = "there is no prefab named '" + name + "'";
    return nullptr;
}

// The name comes from the outermost place that gives one: the enclosing instance, then this entry,
// then the template's root. When a template is itself {"prefab": "Base", "name": "Body"} and is
// placed as "Hero", the object is called Hero.
ObjectDef SceneParser::parseInstance(const json& j, const std::string& parentPath, int depth, const std::string* nameOverride) {
    const std::string& here = topLevelOr(parentPath);
    const std::string_view outer = expanding_.empty() ? std::string_view() : expanding_.back();
    const KnownMembers<InstanceKeys> m(j);
    const std::string& prefabName = requireString(*m[InstanceKeys::Prefab], here, "key 'prefab'");

    const std::string* name = nameOverride;
    if (!name) {
        if (const json* n = m[InstanceKeys::Name]) name = &checkedName(*n, here, "key 'name'");
    }
    // Where messages about the instance itself point before its object exists.
    auto provisional = [&] { return joinPath(parentPath, name ? *name : prefabName); };
    if (!m.allKnown()) m.refuseUnknown(provisional(), "");
    if (nameOverride) {
        if (const json* n = m[InstanceKeys::Name]) checkedName(*n, provisional(), "key 'name'");
    }
    // The object depth limit would not catch this where a template's root is an instance of the
    // same prefab, since depth does not grow from an instance to its template.
    if (std::find(expanding_.begin(), expanding_.end(), prefabName) != expanding_.end()) {
        failScene(provisional(), "key 'prefab'", "a prefab that does not contain itself, but '" + prefabName + "' does",
                  std::string(outer));
    }
    if (static_cast<int>(expanding_.size()) >= kMaxPrefabDepth) {
        failScene(provisional(), "key 'prefab'", "prefabs nested at most " + std::to_string(kMaxPrefabDepth) + " deep", std::string(outer));
    }
    std::string why;
    // Stays in use while nested prefabs are looked up during the expansion below. The library
    // keeps its templates in a std::map, whose elements stay in place when others are added.
    const json* templ = findTemplate(prefabName, why);
    if (!templ) failScene(provisional(), "key 'prefab'", "the name of a prefab of this file or of the prefab folder, but " + why);

    expanding_.push_back(prefabName);
    ObjectDef def = parseNode(*templ, parentPath, depth, name);
    // Popped before the rest of the entry is read, so a child added by this entry may use the same
    // prefab again without counting as a cycle.
    expanding_.pop_back();
    def.prefabInstance = true;

    // What the instance itself says belongs to the outer context (scene or enclosing prefab).
    try {
        if (const json* tag = m[InstanceKeys::Tag]) def.tag = requireString(*tag, def.path, "key 'tag'");
        if (const json* active = m[InstanceKeys::Active]) def.active = requireBool(*active, def.path, "key 'active'");
        if (const json* t = m[InstanceKeys::Transform]) {
            TransformDef ts;
            parseTransform(*t, ts, def.path);
            mergeTransform(def.transform, ts);
        }
        // The order decides the result: changes under "." come after the entry's own tag, active
        // and transform, and win over them. The entry's components and children are added
        // afterwards, so overrides reach only what the prefab brought.
        if (const json* overrides = m[InstanceKeys::Overrides]) applyOverrides(def, *overrides, prefabName);
        if (const json* comps = m[InstanceKeys::Components]) parseComponents(*comps, def, "added component ");
        parseChildren(m[InstanceKeys::Children], def, depth);
    } catch (SceneLoadFailure& f) {
        if (f.error.prefab.empty() && f.error.object == def.path) f.error.prefab = outer;
        throw;
    }
    return def;
}

// Paths start below the instance's root, so renaming the root does not affect them. Nested
// instances are already expanded by now, so their parts can be reached too, as in "Turret/Barrel".
void SceneParser::applyOverrides(ObjectDef& instance, const json& overrides, const std::string& prefab) {
    if (!overrides.is_object()) {
        failScene(instance.path, "key 'overrides'", "an object of path inside the prefab -> changes, got " + describeJson(overrides));
    }
    for (const auto& [relative, change] : overrides.items()) {
        const std::string where = "overrides '" + relative + "'";
        ObjectDef* target = findDescendant(instance, relative);
        if (!target) {
            failScene(instance.path, where, "\".\" or the path of an object inside prefab '" + prefab + "'");
        }
        applyObjectOverride(*target, change, where);
    }
}

void SceneParser::applyObjectOverride(ObjectDef& target, const json& o, const std::string& where) {
    if (!o.is_object()) failScene(target.path, where, "an object with active, tag, transform or components, got " + describeJson(o));
    const KnownMembers<OverrideKeys> m(o);
    m.refuseUnknown(target.path, where);
    if (const json* tag = m[OverrideKeys::Tag]) target.tag = requireString(*tag, target.path, where + ", key 'tag'");
    if (const json* active = m[OverrideKeys::Active]) target.active = requireBool(*active, target.path, where + ", key 'active'");
    if (const json* t = m[OverrideKeys::Transform]) {
        TransformDef ts;
        parseTransform(*t, ts, target.path);
        mergeTransform(target.transform, ts);
    }
    const json* comps = m[OverrideKeys::Components];
    if (!comps) return;
    if (!comps->is_object()) {
        failScene(target.path, where + ", key 'components'", "an object of component type -> changes, got " + describeJson(*comps));
    }
    for (const auto& item : comps->items()) {
        const std::string& type = item.key();
        const json& change = item.value();
        const std::string label = where + ", component '" + type + "'";
        // Components are addressed by type, so where an object carries two of one type, only the
        // first can be changed.
        auto it = std::find_if(target.components.begin(), target.components.end(), [&](const ComponentDef& c) { return c.type == type; });
        if (it == target.components.end()) failScene(target.path, label, "a component the prefab's object carries");
        if (!change.is_object()) failScene(target.path, label, "an object with enabled, fields or bindings, got " + describeJson(change));
        const KnownMembers<ComponentChangeKeys> cm(change);
        cm.refuseUnknown(target.path, label);
        if (const json* enabled = cm[ComponentChangeKeys::Enabled])
            it->enabled = requireBool(*enabled, target.path, label + ", key 'enabled'");
        if (const json* fields = cm[ComponentChangeKeys::Fields]) {
            if (!fields->is_object()) failScene(target.path, label + ", key 'fields'", "an object of field name -> value, got " + describeJson(*fields));
            for (const auto& [k, v] : fields->items()) mergeFieldValue(it->fields[k], v);
        }
        if (const json* bindings = cm[ComponentChangeKeys::Bindings]) {
            if (!bindings->is_object()) {
                failScene(target.path, label + ", key 'bindings'", "an object of event name -> list of calls, got " + describeJson(*bindings));
            }
            // Unlike fields, bindings are not merged: the new list replaces all calls of that
            // event. One call given here leaves one where the template had two, and [] leaves
            // none. Events not named keep their calls.
            for (const auto& [k, v] : bindings->items()) it->bindings[k] = v;
        }
    }
}

}  // namespace mr
