#include "engine/reflect/JsonLimits.h"

#include <utility>
#include <vector>

namespace mr {

namespace {

using nlohmann::json;

// "line L, column C" of the byte at `offset`, both counted from 1.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the value as the library's own reader does, but stops at runaway nesting and keeps
// every error as a message with its place instead of throwing (a number too large for a double
// would otherwise escape as an out_of_range exception, with no place named).
class GuardedReader {
public:
    GuardedReader(json& root, std::string_view text, bool refuseDuplicates)
        : dom_(root, false), text_(text), refuseDuplicates_(refuseDuplicates) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool key(json::string_t& v) {
        if (refuseDuplicates_ && !keys_.empty() && !keys_.back().insert(v).second) {
            duplicate_ = v;
            return false;
        }
        return dom_.key(v);
    }
    bool start_object(std::size_t n) {
        if (refuseDuplicates_) keys_.emplace_back();
        return deeper() && dom_.start_object(n);
    }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_object() {
        if (refuseDuplicates_ && !keys_.empty()) keys_.pop_back();
        --depth_;
        return dom_.end_object();
    }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        if (ex.id == 406) {
            // `position` is just past the number; name where it starts.
            const std::size_t start = position >= token.size() ? position - token.size() : 0;
            error_ = "malformed JSON: number out of range at " + lineAndColumn(text_, start) + ": '" + token +
                     "' is too large for a number";
        } else {
            std::string what = ex.what();
            // Drop the library's "[json.exception.parse_error.101] " prefix.
            if (const auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
                what = what.substr(close + 2);
            }
            error_ = "malformed JSON: " + what;
        }
        return false;
    }

    const std::string& error() const { return error_; }
    const std::string& duplicate() const { return duplicate_; }

private:
    bool deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        error_ = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::string_view text_;
    std::size_t depth_ = 0;
    std::string error_;
    bool refuseDuplicates_ = false;
    std::vector<std::set<std::string>> keys_;  // the keys met so far in each open object
    std::string duplicate_;
};


}  // namespace

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error) {
    return parseJsonText(text, error, DuplicateKeys::LastWins);
}

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error, DuplicateKeys duplicates) {
    json value;
    GuardedReader reader(value, text, duplicates == DuplicateKeys::Refused);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &reader);
    } catch (const json::exception& e) {
        // Only the library's size checks throw from inside the reader.
        error = std::string("malformed JSON: ") + e.what();
        return std::nullopt;
    }
    if (!ok && !reader.duplicate().empty()) {
        error = "malformed JSON: key \"" + reader.duplicate() + "\" given twice in one object";
        return std::nullopt;
    }
    if (!ok) {
        error = reader.error().empty() ? std::string("malformed JSON") : reader.error();
        return std::nullopt;
    }
    return value;
}

bool jsonDeeperThan(const nlohmann::json& value, std::size_t limit) {
    std::vector<std::pair<const nlohmann::json*, std::size_t>> stack{{&value, 1}};
    while (!stack.empty()) {
        auto [v, depth] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        if (depth > limit) return true;
        for (const auto& child : *v) stack.emplace_back(&child, depth + 1);
    }
    return false;
}

}  // namespace mr
