#include "engine/reflect/JsonLimits.h"

#include <utility>
#include <vector>

namespace mr {

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error) {
    // The parser itself keeps its own stack; a depth callback stops runaway nesting early.
    std::size_t depth = 0;
    bool tooDeep = false;
    auto guard = [&](int, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start || event == E::array_start) {
            if (++depth > kMaxJsonDepth) tooDeep = true;
        } else if (event == E::object_end || event == E::array_end) {
            --depth;
        }
        return true;
    };
    try {
        nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), guard);
        if (tooDeep) {
            error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return std::nullopt;
        }
        return value;
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (const auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
            what = what.substr(close + 2);
        }
        error = "malformed JSON: " + what;
        return std::nullopt;
    }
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
