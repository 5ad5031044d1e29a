#pragma once
// A growable array of trivially copyable records for the tween lanes. Unlike std::vector it
// appends without a capacity check once room was made, keeps the growth path out of line, moves
// records as bytes, and drops records from the front in O(1): tweens of equal length end in the
// order they started, so the oldest ones leave from the front without moving the rest.
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace mr::detail {

template <class T>
class RecordBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    RecordBuffer() = default;
    ~RecordBuffer() {
        if (storage_ != nullptr) std::allocator<T>{}.deallocate(storage_, capacity_);
    }
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;

    // Index 0 is the oldest record still held.
    T* data() noexcept { return storage_ + first_; }
    std::size_t size() const noexcept { return last_ - first_; }
    T* begin() noexcept { return storage_ + first_; }
    T* end() noexcept { return storage_ + last_; }

    // Makes room for one more record at the end. May move the records (indices stay valid).
    void reserveOne() {
        if (last_ == capacity_) makeRoom();
    }
    // Requires room (reserveOne).
    template <class... Args>
    void appendUnchecked(Args&&... args) noexcept {
        std::construct_at(storage_ + last_, std::forward<Args>(args)...);
        ++last_;
    }
    // Forgets the oldest `count` records; the others keep their place and shift index by count.
    void dropFront(std::size_t count) noexcept {
        first_ += count;
        if (first_ == last_) first_ = last_ = 0;
    }
    // Moves `count` records from index `from` down to `to` (to <= from) and keeps `to + count`.
    void moveDownAndTruncate(std::size_t from, std::size_t to, std::size_t count) noexcept {
        T* const d = data();
        if (count != 0 && from != to) std::memmove(static_cast<void*>(d + to), d + from, count * sizeof(T));
        last_ = first_ + to + count;
        if (first_ == last_) first_ = last_ = 0;
    }

    template <class Pred>
    void eraseIf(Pred pred) noexcept {
        T* const d = data();
        const std::size_t n = size();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (pred(d[i])) continue;
            if (kept != i) d[kept] = d[i];
            ++kept;
        }
        moveDownAndTruncate(0, 0, kept);
    }

private:
    // Slides the records to the start when that frees at least half the buffer (so slides stay
    // rare: amortised O(1) per record), grows it otherwise.
    [[gnu::noinline]] void makeRoom() {
        const std::size_t n = size();
        if (capacity_ != 0 && n <= capacity_ / 2) {
            std::memmove(static_cast<void*>(storage_), storage_ + first_, n * sizeof(T));
        } else {
            const std::size_t newCapacity = capacity_ == 0 ? 16 : capacity_ * 2;
            T* const fresh = std::allocator<T>{}.allocate(newCapacity);
            if (storage_ != nullptr) {
                if (n != 0) std::memcpy(static_cast<void*>(fresh), storage_ + first_, n * sizeof(T));
                std::allocator<T>{}.deallocate(storage_, capacity_);
            }
            storage_ = fresh;
            capacity_ = newCapacity;
        }
        first_ = 0;
        last_ = n;
    }

    T* storage_ = nullptr;
    std::size_t first_ = 0;
    std::size_t last_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace mr::detail
