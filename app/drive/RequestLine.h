#pragma once
// Reading one request line of the driver protocol (from standard input or a script file) with
// a cap on its length: a stream without line breaks (/dev/zero) would otherwise grow one
// string until memory runs out.
#include <cstddef>
#include <istream>
#include <string>

namespace mr::drive {

// A request carries at most a scenario patch or a stored text; far below this.
inline constexpr std::size_t kMaxRequestBytes = 4u * 1024u * 1024u;

enum class LineRead { Line, TooLong, End };

// The next line without its break in `line`; TooLong once it passes `maxBytes` (the stream is
// left inside that line).
LineRead readRequestLine(std::istream& in, std::string& line, std::size_t maxBytes = kMaxRequestBytes);

}  // namespace mr::drive
