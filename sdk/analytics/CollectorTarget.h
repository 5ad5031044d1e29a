#pragma once
// Where analytics events are uploaded: a ClickHouse HTTP endpoint and the table that takes them.
// The table's name goes into the text of the INSERT, so only a plain identifier is accepted;
// the events themselves travel in the body, never in the SQL.
#include <optional>
#include <string>

namespace mr::sdk {

inline constexpr const char* kDefaultCollectorTable = "morphrace_events";

struct CollectorTarget {
    std::string origin;  // "http://127.0.0.1:18123"
    std::string path;    // "/" or the endpoint's path
    std::string table;   // "morphrace_events" or "db.table"

    // The request target: the path with the INSERT as its query parameter.
    std::string insertTarget() const;
    std::string describe() const { return origin + path + " table " + table; }
};

// Letters, digits and '_', not starting with a digit, at most 64 characters; optionally a
// database name and a dot in front.
bool isTableName(const std::string& name);

// nullopt with `error` (what was expected, what was given) for an address that is not
// http(s)://HOST[:PORT][/PATH] or a table name that is not an identifier.
std::optional<CollectorTarget> collectorTarget(const std::string& url, const std::string& table, std::string& error);

}  // namespace mr::sdk
