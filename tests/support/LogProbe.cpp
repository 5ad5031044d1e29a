/*
 * Turns the log's records from a given mark on into plain strings. The joined, counted and
 * text-filtered forms build on the list of lines, while errors are picked from the records
 * themselves, where the level is still known. Nothing is kept between calls, so each call asks the
 * log afresh.
 */
#include "tests/support/LogProbe.h"

#include "engine/log/Log.h"

#include <algorithm>

namespace mr::test {

std::size_t LogProbe::mark() const { return log_->next(); }

std::vector<std::string> LogProbe::lines(std::size_t from) const {
    std::vector<std::string> out;
    for (auto& line : log_->since(from)) out.push_back(std::move(line.text));
    return out;
}

std::vector<std::string> LogProbe::linesWith(const std::string& text, std::size_t from) const {
    std::vector<std::string> out;
    for (auto& line : lines(from)) {
        if (line.find(text) != std::string::npos) out.push_back(std::move(line));
    }
    return out;
}

bool LogProbe::contains(const std::string& text, std::size_t from) const { return log_->contains(text, from); }

std::vector<std::string> LogProbe::errors(std::size_t from) const {
    std::vector<std::string> out;
    for (auto& line : log_->since(from)) {
        if (line.level == LogLevel::Error) out.push_back(std::move(line.text));
    }
    return out;
}

std::string LogProbe::text(std::size_t from) const {
    std::string out;
    for (const auto& line : lines(from)) out += line + "\n";
    return out;
}

std::string LogProbe::errorText(std::size_t from) const {
    std::string out;
    for (const auto& line : errors(from)) out += line + "\n";
    return out;
}

// Compares whole lines: "ready now" does not count for "ready", though linesWith would find it.
int LogProbe::count(const std::string& line, std::size_t from) const {
    const auto all = lines(from);
    return static_cast<int>(std::count(all.begin(), all.end(), line));
}

}  // namespace mr::test
