/*
 * Takes characters straight from the stream's buffer until a line break, the end of input or the
 * cap; a last line without a break still counts.
 */
#include "app/drive/RequestLine.h"

namespace mr::drive {

LineRead readRequestLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) return LineRead::End;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return LineRead::Line;
        // Tested after the line break, so a line of exactly maxBytes is accepted.
        if (line.size() >= maxBytes) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace mr::drive
