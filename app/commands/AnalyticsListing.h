#pragma once
// How `morphrace analytics` writes events: a table for people (a header; spaces, tabs and control
// characters in texts escaped, so a name can neither cut a row nor forge one), JSON, JSON lines
// and CSV for scripts. Each event is written as it is read, so any number of them can be listed.
#include "sdk/analytics/EventStore.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace mr::app {

enum class ListFormat { Table, Json, JsonLines, Csv };
std::optional<ListFormat> listFormatFromName(const std::string& name);

// A text for one cell of the table: "\\" for a backslash, "\s" for a space, "\t", "\n", "\r",
// "\0" and "\xHH" for other control characters; "\-" for a text that is just "-" (the mark of a
// missing value) and "\e" for an empty one.
std::string tableCell(std::string_view text);
// A CSV field (RFC 4180): quoted when it holds a comma, a quote, a line break or leading or
// trailing space; quotes doubled.
std::string csvField(std::string_view text);

class EventWriter {
public:
    EventWriter(std::FILE* out, ListFormat format) : out_(out), format_(format) {}
    void begin();
    void event(const sdk::StoredEvent& e);
    // `next`: the number to ask from next time (JSON's "next").
    void end(std::int64_t next);

private:
    std::FILE* out_;
    ListFormat format_;
    bool first_ = true;
};

// Counts per event name and per launch, written in the chosen format.
class EventSummary {
public:
    void add(const sdk::StoredEvent& e);
    void write(std::FILE* out, ListFormat format) const;

private:
    struct Launch {
        std::int64_t events = 0;
        std::int64_t first = 0;
        std::int64_t last = 0;
    };
    std::int64_t total_ = 0;
    std::map<std::string, std::int64_t> names_;
    std::map<std::pair<std::string, std::int64_t>, Launch> launches_;
};

}  // namespace mr::app
