/*
 * Turns scene JSON into a SceneDef in which every prefab instance is already expanded into
 * ordinary objects. parseNode() sends each object to parsePlain() or parseInstance(); the latter
 * parses the template through parseNode() again and then lays the instance's own changes over the
 * result. Three members carry state through the recursion: expanding_ is the stack of prefabs
 * being expanded, objectCount_ the running total, and localPrefabs_ the scene's own templates.
 * Component types, field names and events are not checked here, as that needs the engine's tables.
 */
#include "engine/scene/SceneParser.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneError.h"

#include <algorithm>
#include <initializer_list>

namespace mr {

namespace {

using nlohmann::json;

std::string keyList(std::initializer_list<const char*> keys) {
    std::string out;
    for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

// Treats an unknown key as an error instead of ignoring it, so a misspelt "postion" stops the load
// rather than quietly leaving the object where it was.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& object, const std::string& where) {
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) == allowed.end()) {
            failScene(object, (where.empty() ? "" : where + ", ") + "key '" + key + "'",
                      "one of the keys " + keyList(allowed));
        }
    }
}

// Null means the key is absent. A key written with the JSON value null still gives a pointer, so
// "tag": null fails the text check instead of counting as left out.
const json* member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

std::string requireString(const json& v, const std::string& object, const std::string& where) {
    if (!v.is_string()) failScene(object, where, "a text, got " + describeJson(v));
    return v.get<std::string>();
}

bool requireBool(const json& v, const std::string& object, const std::string& where) {
    if (!v.is_boolean()) failScene(object, where, "true or false, got " + describeJson(v));
    return v.get<bool>();
}

std::string checkedName(const json& v, const std::string& object, const std::string& where) {
    std::string name = requireString(v, object, where);
    // "." and ".." would read as steps of a path where objects are named by their paths.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        failScene(object, where, "a non-empty object name without '/', other than \".\" and \"..\", got " + describeJson(v));
    }
    return name;
}

// Sets only the parts that are present; the others stay unset, which is how mergeTransform() and
// the assembler tell "not given" from a given zero.
void parseTransform(const json& j, TransformDef& out, const std::string& object) {
    if (!j.is_object()) failScene(object, "key 'transform'", "an object with position, rotation, scale, got " + describeJson(j));
    checkKeys(j, {"position", "rotation", "scale"}, object, "transform");
    const auto vec = reflect_detail::codecFor<glm::vec3>();
    auto read = [&](const char* key, std::optional<glm::vec3>& slot) {
        const json* v = member(j, key);
        if (!v) return;
        glm::vec3 value{0.0f};
        FieldError error;
        // The slot is filled only after the codec has accepted the whole value, so a failed read
        // leaves it as it was.
        if (!vec->write(&value, *v, NoRefs(), error)) failScene(object, std::string("transform.") + key, error.expected);
        slot = value;
    };
    read("position", out.position);
    read("rotation", out.rotation);
    read("scale", out.scale);
}

// Works by whole vectors: a template with position (1,2,3) and scale (2,2,2), overridden by
// position (0,5,0), gives position (0,5,0) and keeps the scale.
void mergeTransform(TransformDef& into, const TransformDef& from) {
    if (from.position) into.position = from.position;
    if (from.rotation) into.rotation = from.rotation;
    if (from.scale) into.scale = from.scale;
}

// Override values replace template values, except records (objects), merged key by key.
void mergeFieldValue(json& into, const json& from) {
    if (into.is_object() && from.is_object()) {
        // A key new to the template is created as null by into[k] and then takes the override's
        // value. {"a":1,"b":{"x":1}} overridden by {"b":{"x":2,"y":3}} becomes
        // {"a":1,"b":{"x":2,"y":3}}, whereas a list is replaced whole.
        for (const auto& [k, v] : from.items()) mergeFieldValue(into[k], v);
    } else {
        into = from;
    }
}

// Follows a path such as "Body/Wheel" one name at a time: "Body" is cut out at 0 to 4, then
// "Wheel" from 5 to the end. Where siblings share a name the first one is taken, and null is
// returned as soon as a step has no match.
ObjectDef* findDescendant(ObjectDef& root, const std::string& relative) {
    if (relative == ".") return &root;
    ObjectDef* current = &root;
    std::size_t start = 0;
    // The bound includes the end of the text, so "Body/" goes on to look for a child with an empty
    // name and fails, since object names are never empty, instead of passing as "Body".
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

std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Checks the top level, notes the scene's own templates and then parses the objects. The scene's
// name is checked for its type but not stored.
SceneDef SceneParser::parse(const json& root) {
    if (!root.is_object()) failScene("", "", "a scene: an object with \"objects\", got " + describeJson(root));
    checkKeys(root, {"name", "objects", "prefabs"}, "", "");
    if (const json* name = member(root, "name")) requireString(*name, "", "key 'name'");
    if (const json* prefabs = member(root, "prefabs")) {
        if (!prefabs->is_object()) failScene("", "key 'prefabs'", "an object of prefab name -> object template, got " + describeJson(*prefabs));
        for (const auto& [name, templ] : prefabs->items()) {
            // Only the outer shape is checked; mistakes inside a template show up when an instance
            // expands it, so an unused template can hold some unnoticed.
            if (!templ.is_object()) failScene("", "prefab '" + name + "'", "an object template, got " + describeJson(templ));
        }
        // Points into the caller's JSON without copying, so root must stay alive and unchanged
        // while objects are parsed.
        localPrefabs_ = prefabs;
    }
    const json* objects = member(root, "objects");
    if (!objects || !objects->is_array()) {
        failScene("", "key 'objects'", "a list of objects, got " + (objects ? describeJson(*objects) : std::string("nothing")));
    }
    SceneDef def;
    for (const auto& o : *objects) def.objects.push_back(parseNode(o, "", 0, nullptr));
    return def;
}

// Common entry for top-level objects, children and prefab templates, so the depth limit holds for
// all of them. Because a template comes through here too, its root may itself be an instance of
// another prefab.
ObjectDef SceneParser::parseNode(const json& j, const std::string& parentPath, int depth, const std::string* nameOverride) {
    // The object's own name is not known yet, so early errors are placed at its parent.
    const std::string here = parentPath.empty() ? "(top level)" : parentPath;
    if (!j.is_object()) failScene(here, "child object", "an object, got " + describeJson(j));
    // Top-level objects have depth 0, so the deepest one allowed has depth kMaxObjectDepth - 1.
    if (depth >= kMaxObjectDepth) failScene(here, "", "objects nested at most " + std::to_string(kMaxObjectDepth) + " deep");
    if (j.contains("prefab")) return parseInstance(j, parentPath, depth, nameOverride);
    return parsePlain(j, parentPath, depth, nameOverride);
}

// Parses an object written out in full. A nameOverride comes from the instance being expanded and
// takes the place of the template's name, which may then be missing.
ObjectDef SceneParser::parsePlain(const json& j, const std::string& parentPath, int depth, const std::string* nameOverride) {
    ObjectDef def;
    const std::string here = parentPath.empty() ? "(top level)" : parentPath;
    // Counted here and not in parseInstance(), because each instance ends in a plain template root
    // and would otherwise count twice. Expanded copies count too: ten instances of a prefab with
    // three objects add thirty.
    if (++objectCount_ > kMaxObjects) failScene(here, "", "at most " + std::to_string(kMaxObjects) + " objects in a scene");
    // The innermost prefab being expanded is the one this JSON belongs to; the name is empty for
    // objects written directly in the scene.
    const std::string prefab = expanding_.empty() ? std::string() : expanding_.back();
    if (nameOverride) {
        def.name = *nameOverride;
    } else {
        const json* name = member(j, "name");
        if (!name) failScene(here, "child object", "a \"name\" for every object", prefab);
        def.name = checkedName(*name, here, "key 'name'");
    }
    def.path = joinPath(parentPath, def.name);
    def.prefab = prefab;
    try {
        checkKeys(j, {"name", "tag", "active", "transform", "components", "children"}, def.path, "");
        if (nameOverride) {
            // An overridden name is still checked, so a bad name in a template does not go
            // unnoticed just because the instance brings its own.
            if (const json* name = member(j, "name")) checkedName(*name, def.path, "key 'name'");
        }
        if (const json* tag = member(j, "tag")) def.tag = requireString(*tag, def.path, "key 'tag'");
        if (const json* active = member(j, "active")) def.active = requireBool(*active, def.path, "key 'active'");
        if (const json* t = member(j, "transform")) parseTransform(*t, def.transform, def.path);
        if (const json* comps = member(j, "components")) {
            if (!comps->is_array()) failScene(def.path, "key 'components'", "a list of components, got " + describeJson(*comps));
            for (std::size_t i = 0; i < comps->size(); ++i) {
                def.components.push_back(parseComponent((*comps)[i], def.path, "component " + std::to_string(i)));
            }
        }
        parseChildren(j, def, depth);
    } catch (SceneLoadFailure& f) {
        // The helpers throw without knowing the prefab. It is added only to errors placed at this
        // object, and only if an inner level has not already named one.
        if (f.error.prefab.empty() && f.error.object == def.path) f.error.prefab = prefab;
        throw;
    }
    return def;
}

void SceneParser::parseChildren(const json& j, ObjectDef& parent, int depth) {
    const json* children = member(j, "children");
    if (!children) return;
    if (!children->is_array()) failScene(parent.path, "key 'children'", "a list of objects, got " + describeJson(*children));
    // The new child goes into the parent only when it is fully parsed, so the recursion never
    // holds a reference into the growing vector.
    for (const auto& c : *children) parent.children.push_back(parseNode(c, parent.path, depth + 1, nullptr));
}

// Until the type is known, messages name the component by its position in the list, counted from
// 0; after that they use the type.
ComponentDef SceneParser::parseComponent(const json& j, const std::string& objectPath, const std::string& where) {
    if (!j.is_object()) failScene(objectPath, where, "an object with \"type\", got " + describeJson(j));
    checkKeys(j, {"type", "enabled", "fields", "bindings"}, objectPath, where);
    ComponentDef c;
    const json* type = member(j, "type");
    if (!type) failScene(objectPath, where, "a \"type\" naming the component");
    c.type = requireString(*type, objectPath, where + ", key 'type'");
    const std::string label = "component '" + c.type + "'";
    if (const json* enabled = member(j, "enabled")) c.enabled = requireBool(*enabled, objectPath, label + ", key 'enabled'");
    if (const json* fields = member(j, "fields")) {
        if (!fields->is_object()) failScene(objectPath, label + ", key 'fields'", "an object of field name -> value, got " + describeJson(*fields));
        // Copied out of the source, because overrides may change it for one instance while the
        // template has to serve the next one unchanged.
        c.fields = *fields;
    }
    if (const json* bindings = member(j, "bindings")) {
        if (!bindings->is_object()) {
            failScene(objectPath, label + ", key 'bindings'", "an object of event name -> list of calls, got " + describeJson(*bindings));
        }
        c.bindings = *bindings;
    }
    return c;
}

// The scene's own templates hide library ones of the same name. The returned reference points into
// the scene's JSON or into the library's map, and it stays valid while nested prefabs make the
// library load more.
const json& SceneParser::findTemplate(const std::string& name, const std::string& objectPath) {
    if (localPrefabs_) {
        if (auto it = localPrefabs_->find(name); it != localPrefabs_->end()) return *it;
    }
    std::string why = "there is no prefab named '" + name + "'";
    if (library_) {
        // On failure the library replaces the general reason in why with its own, such as an
        // unreadable file.
        if (const json* t = library_->find(name, why)) return *t;
    }
    failScene(objectPath, "key 'prefab'", "the name of a prefab of this file or of the prefab folder, but " + why);
}

// Expands the template as if it were written at this place, then applies what the instance says
// about itself. The order is template, then tag, active and transform, then overrides, and last
// the added components and children.
ObjectDef SceneParser::parseInstance(const json& j, const std::string& parentPath, int depth, const std::string* nameOverride) {
    const std::string here = parentPath.empty() ? "(top level)" : parentPath;
    // Remembered before this prefab is pushed: mistakes in the instance's own keys belong to the
    // prefab that contains it, or to the scene if this is empty.
    const std::string outer = expanding_.empty() ? std::string() : expanding_.back();
    const std::string prefabName = requireString(j.at("prefab"), here, "key 'prefab'");

    std::string name;
    if (nameOverride) {
        name = *nameOverride;
    } else if (const json* n = member(j, "name")) {
        name = checkedName(*n, here, "key 'name'");
    }
    // Without a name of its own the instance gets its name from the template, which is not parsed
    // yet, so messages use the prefab's name until then: prefab "Car" under "Yard" is reported as
    // "Yard/Car".
    const std::string provisional = joinPath(parentPath, name.empty() ? prefabName : name);
    checkKeys(j, {"prefab", "name", "tag", "active", "transform", "overrides", "components", "children"}, provisional, "");
    if (nameOverride) {
        if (const json* n = member(j, "name")) checkedName(*n, provisional, "key 'name'");
    }
    // Looks through the whole stack, so indirect loops are caught as well: if A contains B and B
    // contains A, the stack is A, B when A comes up again. The same prefab used twice side by side
    // is fine, as the first use has been popped by then.
    if (std::find(expanding_.begin(), expanding_.end(), prefabName) != expanding_.end()) {
        failScene(provisional, "key 'prefab'", "a prefab that does not contain itself, but '" + prefabName + "' does", outer);
    }
    if (static_cast<int>(expanding_.size()) >= kMaxPrefabDepth) {
        failScene(provisional, "key 'prefab'", "prefabs nested at most " + std::to_string(kMaxPrefabDepth) + " deep", outer);
    }
    const json& templ = findTemplate(prefabName, provisional);

    expanding_.push_back(prefabName);
    // The depth is passed on unchanged, because the template's root takes the place of the
    // instance and adds no level to the tree.
    ObjectDef def = parseNode(templ, parentPath, depth, name.empty() ? nullptr : &name);
    // Popped before the instance's own parts are read, so that children added below are attributed
    // to the outer prefab. A throw skips this, which does no harm because loadSceneText drops the
    // parser after a failure.
    expanding_.pop_back();
    def.prefabInstance = true;

    // What the instance itself says belongs to the outer context (scene or enclosing prefab).
    try {
        if (const json* tag = member(j, "tag")) def.tag = requireString(*tag, def.path, "key 'tag'");
        if (const json* active = member(j, "active")) def.active = requireBool(*active, def.path, "key 'active'");
        if (const json* t = member(j, "transform")) {
            TransformDef ts;
            parseTransform(*t, ts, def.path);
            mergeTransform(def.transform, ts);
        }
        // Applied before the instance's additions, so an override can reach only what came from
        // the template. Overrides inside nested prefabs have been applied during the expansion
        // above, so the outermost one wins: if Car sets a field of its Wheel to 1 and the scene
        // sets it to 2, the result is 2.
        if (const json* overrides = member(j, "overrides")) applyOverrides(def, *overrides, prefabName);
        if (const json* comps = member(j, "components")) {
            if (!comps->is_array()) failScene(def.path, "key 'components'", "a list of components, got " + describeJson(*comps));
            for (std::size_t i = 0; i < comps->size(); ++i) {
                ComponentDef c = parseComponent((*comps)[i], def.path, "added component " + std::to_string(i));
                // Appended even if the template already carries this type; changing an existing
                // component goes through "overrides".
                def.components.push_back(std::move(c));
            }
        }
        parseChildren(j, def, depth);
    } catch (SceneLoadFailure& f) {
        // From here on the text belongs to the outer context, hence outer and not prefabName.
        if (f.error.prefab.empty() && f.error.object == def.path) f.error.prefab = outer;
        throw;
    }
    return def;
}

void SceneParser::applyOverrides(ObjectDef& instance, const json& overrides, const std::string& prefab) {
    if (!overrides.is_object()) {
        failScene(instance.path, "key 'overrides'", "an object of path inside the prefab -> changes, got " + describeJson(overrides));
    }
    for (const auto& [relative, change] : overrides.items()) {
        const std::string where = "overrides '" + relative + "'";
        // Paths start below the instance's root, whose own name is not part of them; "." means the
        // root itself.
        ObjectDef* target = findDescendant(instance, relative);
        if (!target) {
            failScene(instance.path, where, "\".\" or the path of an object inside prefab '" + prefab + "'");
        }
        applyObjectOverride(*target, change, where);
    }
}

// Changes an already expanded object in place, and whatever the override does not mention keeps
// its template value.
void SceneParser::applyObjectOverride(ObjectDef& target, const json& o, const std::string& where) {
    if (!o.is_object()) failScene(target.path, where, "an object with active, tag, transform or components, got " + describeJson(o));
    checkKeys(o, {"active", "tag", "transform", "components"}, target.path, where);
    if (const json* tag = member(o, "tag")) target.tag = requireString(*tag, target.path, where + ", key 'tag'");
    if (const json* active = member(o, "active")) target.active = requireBool(*active, target.path, where + ", key 'active'");
    if (const json* t = member(o, "transform")) {
        TransformDef ts;
        parseTransform(*t, ts, target.path);
        mergeTransform(target.transform, ts);
    }
    const json* comps = member(o, "components");
    if (!comps) return;
    if (!comps->is_object()) {
        failScene(target.path, where + ", key 'components'", "an object of component type -> changes, got " + describeJson(*comps));
    }
    for (const auto& item : comps->items()) {
        const std::string& type = item.key();
        const json& change = item.value();
        const std::string label = where + ", component '" + type + "'";
        // Components are addressed by type, so if an object carries two of the same type the first
        // one is changed and the second cannot be reached.
        auto it = std::find_if(target.components.begin(), target.components.end(), [&](const ComponentDef& c) { return c.type == type; });
        if (it == target.components.end()) failScene(target.path, label, "a component the prefab's object carries");
        if (!change.is_object()) failScene(target.path, label, "an object with enabled, fields or bindings, got " + describeJson(change));
        checkKeys(change, {"enabled", "fields", "bindings"}, target.path, label);
        if (const json* enabled = member(change, "enabled")) it->enabled = requireBool(*enabled, target.path, label + ", key 'enabled'");
        if (const json* fields = member(change, "fields")) {
            if (!fields->is_object()) failScene(target.path, label + ", key 'fields'", "an object of field name -> value, got " + describeJson(*fields));
            // Fields merge key by key, so an override can change one entry of a record and keep
            // the rest.
            for (const auto& [k, v] : fields->items()) mergeFieldValue(it->fields[k], v);
        }
        if (const json* bindings = member(change, "bindings")) {
            if (!bindings->is_object()) {
                failScene(target.path, label + ", key 'bindings'", "an object of event name -> list of calls, got " + describeJson(*bindings));
            }
            // The list of calls for an event is replaced, not extended: one call here takes the
            // place of two in the template, and an empty list leaves the event with no calls from
            // the scene.
            for (const auto& [k, v] : bindings->items()) it->bindings[k] = v;
        }
    }
}

}  // namespace mr
