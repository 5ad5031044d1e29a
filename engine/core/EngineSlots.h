#pragma once
// Objects a layer keeps one of per engine that the frame does not drive (the services layer's
// remote-configuration client, say): kept by their exact type, found again by it, and destroyed
// with the engine after its objects. Frame modules are for what runs in the frame table; this is
// for what only needs to be one per engine. Main thread only, like module lookups.
#include "engine/core/Assert.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace mr {

class EngineSlots {
public:
    EngineSlots() = default;
    EngineSlots(const EngineSlots&) = delete;
    EngineSlots& operator=(const EngineSlots&) = delete;
    ~EngineSlots() {
        // Newest first, so one that used an older one at its start can still reach it at its end.
        while (!slots_.empty()) slots_.pop_back();
    }

    // The engine's T, or null.
    template <class T>
    T* find() const {
        for (const Slot& s : slots_) {
            if (*s.type == typeid(T)) return static_cast<T*>(s.object.get());
        }
        return nullptr;
    }
    // Hands the engine its one T.
    template <class T>
    T& add(std::unique_ptr<T> object) {
        MR_ASSERT(find<T>() == nullptr, "an engine holds one object of each slot type");
        T& ref = *object;
        slots_.push_back({&typeid(T), Owned(object.release(), [](void* p) { delete static_cast<T*>(p); })});
        return ref;
    }

private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct Slot {
        const std::type_info* type;
        Owned object;
    };
    std::vector<Slot> slots_;
};

}  // namespace mr
