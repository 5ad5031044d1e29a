/*
 * Wraps the ordinary object list codec with two further checks: a minimum length, and an object at
 * every index from a given one on. The copied codec keeps the base's other behaviour and replaces
 * only the expected text and the write step.
 */
#include "screens/SceneRefs.h"

#include "engine/reflect/FieldCodec.h"

namespace mr::screens {

std::shared_ptr<const ValueCodec> checkedObjectListCodec(EntryRule rule) {
    const auto base = reflect_detail::codecFor<ObjectList>();
    auto codec = std::make_shared<ValueCodec>(*base);
    codec->expected = base->expected + " with an object at every index from " + std::to_string(rule.requiredFrom) +
                      (rule.why.empty() ? "" : " (" + rule.why + ")");
    codec->write = [base, rule](void* value, const nlohmann::json& in, const RefResolver& refs, FieldError& error) {
        // The base codec must decode first, since the checks below read the resulting list.
        if (!base->write(value, in, refs, error)) return false;
        const auto& list = *static_cast<const ObjectList*>(value);
        // Evaluated at each write, not when the codec is made; without a function, no length is
        // demanded.
        const std::size_t needed = rule.minimumCount ? rule.minimumCount() : 0;
        if (list.size() < needed) {
            error = {"", "a list of at least " + std::to_string(needed) + " entries" +
                             (rule.why.empty() ? "" : " (" + rule.why + ")") + ", got " + std::to_string(list.size())};
            return false;
        }
        // With requiredFrom 1, an empty entry 0 passes, while an empty entry 2 is refused as
        // "[2]".
        for (std::size_t i = rule.requiredFrom; i < list.size(); ++i) {
            if (!list[i].get()) {
                error = {"[" + std::to_string(i) + "]",
                         "an object path: this entry is required" + (rule.why.empty() ? "" : " (" + rule.why + ")")};
                return false;
            }
        }
        return true;
    };
    return codec;
}

}  // namespace mr::screens
