#pragma once
// Small helpers for the menus' scene references: activating an optional object, looking up a list
// entry that may be out of range or empty, and list fields whose entries the scene must give.
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeRegistry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mr::screens {

using ObjectList = std::vector<WeakRef<GameObject>>;

// Activates or deactivates `object` if it is there.
inline void setActive(const WeakRef<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

// The object at `index`, or null for an index outside the list or an empty entry.
inline GameObject* entryAt(const ObjectList& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

// How many leading entries a list field must hold, and from which index on entries must name an
// object. The count may depend on state read when the field is written (the number of levels).
struct EntryRule {
    std::size_t requiredFrom = 1;
    std::function<std::size_t()> minimumCount;
    std::string why;  // for the message: what the entries are used for
};

// A codec for a list of object references that also refuses the rule's missing entries, so a
// scene that leaves one out is reported at load with its file, object and field.
std::shared_ptr<const ValueCodec> checkedObjectListCodec(EntryRule rule);

// A list-of-objects field checked by `rule`, for TypeBuilder::field(FieldInfo).
template <class T>
FieldInfo checkedObjectList(std::string name, ObjectList T::*member, EntryRule rule) {
    return reflect_detail::makeField<T>(std::move(name), member, checkedObjectListCodec(std::move(rule)),
                                        &TypeBuilder<T>::ownerOf);
}

}  // namespace mr::screens
