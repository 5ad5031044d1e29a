#pragma once
// Integer arithmetic on values that come from outside (stored progress, scene data, the
// automation driver): the result stops at the type's limit instead of overflowing, which in
// C++ is undefined behaviour for signed integers.
#include <limits>
#include <type_traits>

namespace mr {

template <class T>
constexpr T addSaturated(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T out{};
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T subSaturated(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T out{};
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T mulSaturated(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T out{};
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace mr
