#pragma once
// Reads back what a test's engine logged: the captured lines from a mark on, exactly as written,
// or those that contain a text. Every rig asks its log through one of these.
#include <cstddef>
#include <string>
#include <vector>

namespace mr {
class Log;
}

namespace mr::test {

class LogProbe {
public:
    explicit LogProbe(const Log& log) : log_(&log) {}

    // The number the next line will get: pass it as `from` to see only what follows.
    std::size_t mark() const;
    std::vector<std::string> lines(std::size_t from = 0) const;
    // The lines that contain `text`, and whether there is one.
    std::vector<std::string> linesWith(const std::string& text, std::size_t from = 0) const;
    bool contains(const std::string& text, std::size_t from = 0) const;
    // How many lines are exactly `line`.
    int count(const std::string& line, std::size_t from = 0) const;
    bool has(const std::string& line, std::size_t from = 0) const { return count(line, from) > 0; }
    // The error lines.
    std::vector<std::string> errors(std::size_t from = 0) const;
    // Lines as one text, each ended by a newline, for a failure message: all, or the errors.
    std::string text(std::size_t from = 0) const;
    std::string errorText(std::size_t from = 0) const;

private:
    const Log* log_;
};

}  // namespace mr::test
