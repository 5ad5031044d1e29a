#pragma once
// Reads all of `text` as one number of type T; false for empty text, trailing characters or a
// value out of T's range.
#include <charconv>
#include <string>
#include <system_error>

namespace mr::app {

template <class T>
bool parseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace mr::app
