#pragma once
// A reference that knows when the object or component it names has been destroyed.
#include "engine/core/Assert.h"

#include <memory>

namespace mr {

class ObjectPool;

// Every GameObject and Component holds a life token; a WeakRef watches it.
using LifeToken = std::shared_ptr<const char>;

// Where a GameObject or Component keeps its life token. The token is made when the first
// reference asks for it (on the main thread, like every other use of objects and components):
// most of a level's objects are never watched, and a token costs an allocation when they are
// made and another free when they go. Once ended, it stays expired. A token made for something
// of an engine comes from the engine's pool (null: from the heap).
class LifeTokenSlot {
public:
    const LifeToken& get(ObjectPool* pool) const {
        if (!token_ && !ended_) make(pool);
        return token_;
    }
    bool made() const { return token_ != nullptr; }
    bool ended() const { return ended_; }
    // Expires every reference taken so far and every one taken from now on.
    void end() noexcept {
        token_.reset();
        ended_ = true;
    }

private:
    void make(ObjectPool* pool) const;

    mutable LifeToken token_;
    bool ended_ = false;
};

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
