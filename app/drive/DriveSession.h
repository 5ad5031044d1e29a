#pragma once
// One driver session: a JSON request per input line, exactly one JSON reply line for each, in
// order. Replies are {"id"?, "ok": true, "result": ...} or {"id"?, "ok": false, "error", "code"}.
// A failing request never ends the session; end of input or `quit` does.
#include "app/drive/DriveProtocol.h"

#include <iosfwd>
#include <string>

namespace mr::drive {

class DriveSession {
public:
    DriveSession(Engine& engine, const DriveCommands& commands) : context_{engine}, commands_(commands) {}

    // The reply (one line, no newline) to one request line.
    std::string handle(const std::string& line);
    bool finished() const { return context_.quit; }

    // Serves requests until end of input or `quit`; blank lines get no reply. Returns the exit status.
    int run(std::istream& in, std::ostream& out);

private:
    DriveContext context_;
    const DriveCommands& commands_;
};

}  // namespace mr::drive
