#pragma once
// A reference that knows when the object or component it names has been destroyed.
#include "engine/core/Assert.h"

#include <memory>

namespace mr {

// Every GameObject and Component holds a life token; a WeakRef watches it.
using LifeToken = std::shared_ptr<const char>;

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target) { reset(target); }

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? std::weak_ptr<const char>(target->lifeToken()) : std::weak_ptr<const char>();
    }

    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const {
        T* target = get();
        MR_ASSERT(target, "dereferenced a reference whose target is gone or was never set");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    // Whether it was last set to `p`, alive or not: an identity check that reads no life token.
    bool names(const T* p) const { return ptr_ == p; }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> life_;
};

}  // namespace mr
