/*
 * Serves a session of JSON requests, one per input line, against a command table. run() reads a
 * line, skips it if blank and passes it to handle(), which parses it, finds the command, checks
 * the keys and runs the handler on the session's shared context. The quit flag in that context is
 * tested before the next read, so the reply to the request that set it is still written.
 */
#include "app/drive/DriveSession.h"

#include "app/drive/RequestLine.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/JsonLimits.h"

#include <istream>
#include <ostream>

namespace mr::drive {

namespace {

using nlohmann::json;

// Without indentation the text has no raw line breaks, which keeps a reply on one line. Invalid
// UTF-8 is replaced because nlohmann's default is to throw, and error texts are dumped outside
// handle()'s try block.
std::string dump(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string reply(const json* id, bool ok, const json& result, const std::string& code, const std::string& error) {
    std::string out = "{";
    if (id) out += "\"id\":" + dump(*id) + ",";
    if (ok) return out + "\"ok\":true,\"result\":" + dump(result) + "}";
    return out + "\"ok\":false,\"error\":" + dump(json(error)) + ",\"code\":" + dump(json(code)) + "}";
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

std::string DriveSession::handle(const std::string& line) {
    std::string parseError;
    auto parsed = parseJsonText(line, parseError);
    if (!parsed) return reply(nullptr, false, {}, kBadJson, "the line is not usable JSON: " + parseError);
    const json& request = *parsed;
    if (!request.is_object()) return reply(nullptr, false, {}, kBadJson, "expected a JSON object, got " + describeJson(request));
    // Points into the parsed request, so it is valid as long as that is. Failures before this
    // point are answered without an id.
    const json* id = request.contains("id") ? &request.at("id") : nullptr;

    auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string()) return reply(id, false, {}, kBadArgs, "\"cmd\": expected the command's name");
    const DriveCommand* command = commands_.find(cmd->get<std::string>());
    if (!command) {
        std::string known;
        for (const auto& n : commands_.names()) known += (known.empty() ? "" : ", ") + n;
        return reply(id, false, {}, kUnknownCommand, "unknown command '" + cmd->get<std::string>() + "' (known: " + known + ")");
    }
    // Runs before the handler, so a misspelled optional key is refused while nothing has changed
    // yet.
    for (const auto& [key, value] : request.items()) {
        if (key == "cmd" || key == "id") continue;
        bool known = false;
        for (const auto& k : command->keys) known = known || k == key;
        if (!known) {
            std::string keys;
            for (const auto& k : command->keys) keys += (keys.empty() ? "" : ", ") + k;
            return reply(id, false, {}, kBadArgs,
                         "\"" + key + "\": not a key of " + command->name + " (it takes: " + (keys.empty() ? "nothing" : keys) + ")");
        }
    }
    try {
        const json result = command->run(context_, request);
        return reply(id, true, result, {}, {});
    } catch (const DriveFailure& f) {
        // DriveFailure derives from std::exception, so this catch has to come first, or its code
        // would be lost to "internal".
        return reply(id, false, {}, f.code(), f.what());
    } catch (const std::exception& e) {
        return reply(id, false, {}, kInternal, std::string("the command failed: ") + e.what());
    }
}

int DriveSession::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!finished()) {
        const LineRead read = readRequestLine(in, line);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong) {
            // The rest of that line cannot be told from the next request: end the session.
            out << reply(nullptr, false, {}, kBadJson,
                         "a request line is longer than " + std::to_string(kMaxRequestBytes) + " bytes; the session ends")
                << '\n'
                << std::flush;
            // The only nonzero status; end of input, quit and a failed output stream all return 0.
            return 1;
        }
        if (blank(line)) continue;
        out << handle(line) << '\n' << std::flush;
        if (!out) break;  // nobody reads the replies any more
    }
    return 0;
}

}  // namespace mr::drive
