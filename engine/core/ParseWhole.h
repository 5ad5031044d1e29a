#pragma once
// Reads all of `text` as one number of type T; false for empty text, trailing characters or a
// value out of T's range.
#include <charconv>
#include <string_view>
#include <system_error>

namespace mr {

template <class T>
bool parseWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace mr
