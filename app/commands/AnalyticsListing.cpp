/*
 * Turns stored events into text in four formats, either one by one or as counts. EventWriter
 * expects begin, then event for each one, then end, because the JSON form is a single object
 * opened by the first call and closed by the last. EventSummary instead gathers counts through add
 * and prints them in one write. Both pass their texts through the same helpers, tableCell for the
 * table, csvField for CSV and dumped for the JSON forms, so escaping follows one set of rules.
 */
#include "app/commands/AnalyticsListing.h"

#include <nlohmann/json.hpp>

namespace mr::app {

namespace {

using nlohmann::json;

// The indent of -1 keeps the object on one line, as JSON lines need. Bytes that are not valid
// UTF-8 are replaced; the library's default handler would throw and cut the listing off.
std::string dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// A missing text becomes null, which keeps it distinct from an empty string.
json optionalText(const std::optional<std::string>& s) { return s ? json(*s) : json(nullptr); }

json eventObject(const sdk::StoredEvent& e) {
    return {{"n", e.n},
            {"time", toIso8601(e.time)},
            {"name", e.name},
            {"param", optionalText(e.param)},
            {"value", optionalText(e.value)},
            {"install", e.installId},
            {"launch", e.launch},
            {"version", e.context.appVersion},
            {"scene", e.context.scene},
            {"level", e.context.level}};
}

// Cut to eight bytes before escaping, so the cut cannot fall in the middle of an escape sequence.
std::string shortInstall(const std::string& id) { return id.empty() ? "-" : tableCell(id.substr(0, 8)); }

std::string optionalCell(const std::optional<std::string>& s) { return s ? tableCell(*s) : "-"; }

// Used for the heading and the rows, so the columns line up. The widths are minimums: a longer
// text pushes the rest of its row to the right but is not cut.
constexpr const char* kTableHeader = "%-7s %-24s %-8s %-6s %-8s %-14s %-5s %-28s %s\n";
constexpr const char* kCsvHeader = "n,time,install_id,launch,app_version,scene,level,name,param,value\n";

}  // namespace

std::optional<ListFormat> listFormatFromName(const std::string& name) {
    if (name == "table") return ListFormat::Table;
    if (name == "json") return ListFormat::Json;
    if (name == "jsonl") return ListFormat::JsonLines;
    if (name == "csv") return ListFormat::Csv;
    return std::nullopt;
}

std::string tableCell(std::string_view text) {
    // An empty cell would make the columns after it appear to shift for a script that splits rows
    // on blanks.
    if (text.empty()) return "\\e";
    if (text == "-") return "\\-";
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Read as unsigned, since bytes of 0x80 and above could be negative as plain char and pass for
    // control characters. This way UTF-8 text goes through unchanged.
    for (unsigned char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ' ': out += "\\s"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                // Two hex digits, high half first: for 0x1b, c >> 4 is 1 and c & 15 is 11, which
                // gives \x1b.
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

std::string csvField(std::string_view text) {
    // Tabs at either end count like spaces here. An empty text stays an unquoted empty field,
    // while a"b becomes "a""b".
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' || text.back() == '\t'));
    if (!quote) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void EventWriter::begin() {
    switch (format_) {
    case ListFormat::Table:
        std::fprintf(out_, kTableHeader, "n", "time", "install", "launch", "version", "scene", "level", "name", "param=value");
        break;
    case ListFormat::Csv: std::fputs(kCsvHeader, out_); break;
    case ListFormat::Json: std::fputs("{\"events\":[", out_); break;
    case ListFormat::JsonLines: break;
    }
}

void EventWriter::event(const sdk::StoredEvent& e) {
    switch (format_) {
    case ListFormat::Table: {
        // An event without a parameter shows a lone "-", whatever its value. A parameter "a b"
        // without a value shows as a\sb=-, and one named x with an empty value as x=\e.
        const std::string param = e.param ? tableCell(*e.param) + "=" + optionalCell(e.value) : "-";
        std::fprintf(out_, kTableHeader, std::to_string(e.n).c_str(), toIso8601(e.time).c_str(), shortInstall(e.installId).c_str(),
                     std::to_string(e.launch).c_str(), tableCell(e.context.appVersion).c_str(), tableCell(e.context.scene).c_str(),
                     std::to_string(e.context.level).c_str(), tableCell(e.name).c_str(), param.c_str());
        break;
    }
    case ListFormat::Csv: {
        // CSV has no mark for a missing text, so a missing parameter and an empty one both give an
        // empty field. The row is built as a string and written by length, which keeps a NUL
        // inside a text from ending it early.
        const std::string row = std::to_string(e.n) + "," + toIso8601(e.time) + "," + csvField(e.installId) + "," +
                                std::to_string(e.launch) + "," + csvField(e.context.appVersion) + "," + csvField(e.context.scene) + "," +
                                std::to_string(e.context.level) + "," + csvField(e.name) + "," + csvField(e.param.value_or("")) + "," +
                                csvField(e.value.value_or("")) + "\n";
        std::fwrite(row.data(), 1, row.size(), out_);
        break;
    }
    case ListFormat::Json:
        // The comma goes in front of each event but the first, because the writer cannot know
        // which event is the last.
        if (!first_) std::fputc(',', out_);
        std::fputs(dumped(eventObject(e)).c_str(), out_);
        break;
    case ListFormat::JsonLines: std::fprintf(out_, "%s\n", dumped(eventObject(e)).c_str()); break;
    }
    first_ = false;
}

void EventWriter::end(std::int64_t next) {
    // Closes what begin opened. With no events and a cursor of 0 the whole output is
    // {"events":[],"next":0}.
    if (format_ == ListFormat::Json) std::fprintf(out_, "],\"next\":%lld}\n", static_cast<long long>(next));
    std::fflush(out_);
}

void EventSummary::add(const sdk::StoredEvent& e) {
    ++total_;
    ++names_[e.name];
    // Keyed by install and launch number together, so launches of two installs that share a number
    // are counted apart. A new key starts with zeroed counts.
    Launch& l = launches_[{e.installId, e.launch}];
    // Takes first and last from the order of the calls, so events must be added by rising number.
    // Events 4, 7 and 9 of one launch give 3 events, first 4, last 9.
    if (l.events++ == 0) l.first = e.n;
    l.last = e.n;
}

void EventSummary::write(std::FILE* out, ListFormat format) const {
    switch (format) {
    case ListFormat::Table:
        std::fprintf(out, "%8s  %s\n", "events", "name");
        for (const auto& [name, count] : names_) std::fprintf(out, "%8lld  %s\n", static_cast<long long>(count), tableCell(name).c_str());
        std::fprintf(out, "%8lld  (all)\n\n", static_cast<long long>(total_));
        std::fprintf(out, "%8s  %-36s  %6s  %8s  %8s\n", "events", "install", "launch", "first", "last");
        for (const auto& [key, l] : launches_) {
            std::fprintf(out, "%8lld  %-36s  %6lld  %8lld  %8lld\n", static_cast<long long>(l.events),
                         key.first.empty() ? "-" : tableCell(key.first).c_str(), static_cast<long long>(key.second),
                         static_cast<long long>(l.first), static_cast<long long>(l.last));
        }
        break;
    case ListFormat::Json: {
        // Made an array explicitly, so that with no events it prints as [] and not as null.
        json names = json::array();
        for (const auto& [name, count] : names_) names.push_back({{"name", name}, {"events", count}});
        json launches = json::array();
        for (const auto& [key, l] : launches_) {
            launches.push_back({{"install", key.first}, {"launch", key.second}, {"events", l.events}, {"first", l.first}, {"last", l.last}});
        }
        std::fprintf(out, "%s\n", dumped({{"events", total_}, {"names", names}, {"launches", launches}}).c_str());
        break;
    }
    case ListFormat::JsonLines:
        // Both sorts of line share one stream, and "kind" tells a reader whether a line counts a
        // name or a launch.
        for (const auto& [name, count] : names_) std::fprintf(out, "%s\n", dumped({{"kind", "name"}, {"name", name}, {"events", count}}).c_str());
        for (const auto& [key, l] : launches_) {
            std::fprintf(out, "%s\n",
                         dumped({{"kind", "launch"}, {"install", key.first}, {"launch", key.second}, {"events", l.events},
                                 {"first", l.first}, {"last", l.last}})
                             .c_str());
        }
        break;
    case ListFormat::Csv:
        std::fputs("kind,name,install_id,launch,events,first,last\n", out);
        // Names and launches share the seven columns of the header, each leaving the other's
        // empty: a name counted 12 times gives its name, two empty fields, 12 and two more empty
        // fields.
        for (const auto& [name, count] : names_) {
            // Written whole: a NUL in a name stays in the field.
            const std::string row = "name," + csvField(name) + ",,," + std::to_string(count) + ",,\n";
            std::fwrite(row.data(), 1, row.size(), out);
        }
        for (const auto& [key, l] : launches_) {
            std::fprintf(out, "launch,,%s,%lld,%lld,%lld,%lld\n", csvField(key.first).c_str(), static_cast<long long>(key.second),
                         static_cast<long long>(l.events), static_cast<long long>(l.first), static_cast<long long>(l.last));
        }
        break;
    }
    std::fflush(out);
}

}  // namespace mr::app
