#pragma once
// How a collider's value reads from and writes to scene files and the driver: as the plain
// value, written through the collider's assignment so that the world hears of it.
#include "engine/physics/ColliderValue.h"
#include "engine/reflect/FieldCodec.h"

#include <memory>

namespace mr {

template <class T>
struct CustomCodec<ColliderValue<T>> {
    static std::shared_ptr<const ValueCodec> make() {
        std::shared_ptr<const ValueCodec> plain = reflect_detail::codecFor<T>();
        auto c = std::make_shared<ValueCodec>(*plain);
        c->read = [plain](const void* v) { return plain->read(&static_cast<const ColliderValue<T>*>(v)->get()); };
        c->write = [plain](void* v, const nlohmann::json& in, const RefResolver& refs, FieldError& error) {
            auto& value = *static_cast<ColliderValue<T>*>(v);
            T written = value.get();
            if (!plain->write(&written, in, refs, error)) return false;
            value = written;
            return true;
        };
        return c;
    }
};

}  // namespace mr
