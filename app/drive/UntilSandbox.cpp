/*
 * Turns the sandbox part of a request into closures that can be polled until they hold.
 * sandboxUntil picks the condition by the key present, and the builder behind it checks the
 * arguments straight away, so a bad request throws at the start and not in the middle of a wait.
 * Each closure reads the sandbox afresh on every call and keeps its own copies of the request's
 * values. They hold the sandbox itself by reference, so it must outlive them.
 */
#include "app/drive/UntilSandbox.h"

#include "app/drive/DriveArgs.h"
#include "app/drive/DriveProtocol.h"
#include "sdk/sandbox/Sandbox.h"
#include "sdk/sandbox/SandboxPlatform.h"

namespace mr::drive {

namespace {

using nlohmann::json;

// Called only once a request names a sandbox condition, so a run without the sandbox fails here
// only when it asks for one.
sdk::Sandbox& sandboxOrFail(Engine& engine) {
    sdk::Sandbox* s = sdk::sandboxOf(engine);
    if (!s) throw DriveFailure(kNotFound, "the SDK sandbox is not installed in this run");
    return *s;
}

// Splits at each dot and keeps empty parts: "a.b" gives "a" and "b", "a..b" gives "a", "" and "b",
// and an empty path gives one empty part.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

// Walks one level per part and returns null as soon as a part leads nowhere. The result points
// into `state`, so the caller must keep that object alive while using it.
const json* lookUp(const json& state, const std::vector<std::string>& parts) {
    const json* at = &state;
    for (const std::string& p : parts) {
        if (at->is_object()) {
            auto it = at->find(p);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array() && !p.empty() && p.find_first_not_of("0123456789") == std::string::npos && p.size() < 9) {
            // The part has one to eight digits here, so the number is at most 99999999 and stoul
            // cannot throw. "items.2" is the third element of an array; in an object, "2" is an
            // ordinary key.
            const std::size_t i = std::stoul(p);
            if (i >= at->size()) return nullptr;
            at = &(*at)[i];
        } else {
            return nullptr;
        }
    }
    return at;
}

UntilCondition stateCondition(sdk::Sandbox& s, const json& r) {
    const std::string path = requireString(r, "sandbox");
    const std::vector<std::string> parts = splitPath(path);
    const json* atLeast = arg(r, "at_least");
    const json* equals = arg(r, "equals");
    // The two tests are equal when both keys are given or neither is, and both cases are refused.
    if ((atLeast != nullptr) == (equals != nullptr)) {
        throw DriveFailure(kBadArgs, "\"sandbox\": expected exactly one of \"at_least\" (a number) or \"equals\" (a value)");
    }
    if (atLeast && !atLeast->is_number()) throw DriveFailure(kBadArgs, "\"at_least\": expected a number, got " + atLeast->dump());
    // Kept in a named variable because `now` points into it. The path must already exist when the
    // command starts, so a misspelt one fails at once and does not wait for ever.
    const json state = s.state();
    const json* now = lookUp(state, parts);
    if (!now) throw DriveFailure(kNotFound, "\"sandbox\": the sandbox state has no value at '" + path + "'");
    if (atLeast && !now->is_number()) {
        throw DriveFailure(kBadArgs, "\"at_least\": the value at '" + path + "' is not a number: " + now->dump());
    }
    if (atLeast) {
        // A value that later disappears or stops being a number counts as not reached yet. The
        // limit itself is enough: with "at_least" 3, a value of 3 holds.
        return {[&s, parts, least = atLeast->get<double>()] {
            const json current = s.state();
            const json* v = lookUp(current, parts);
            return v && v->is_number() && v->get<double>() >= least;
        }};
    }
    // `equals` points into the request, so the value is copied into the closure. JSON numbers
    // compare by value, so 1 equals 1.0.
    return {[&s, parts, want = *equals] {
        const json current = s.state();
        const json* v = lookUp(current, parts);
        return v && *v == want;
    }};
}

UntilCondition analyticsCondition(sdk::Sandbox& s, const json& r) {
    const std::string name = requireString(r, "analytics");
    if (name.empty()) throw DriveFailure(kBadArgs, "\"analytics\": expected an event name");
    // Starts at the last event already stored, so earlier ones do not count. The position is
    // shared so that copies of the std::function advance together.
    auto cursor = std::make_shared<std::int64_t>(s.eventStore().last());
    return {[&s, name, cursor] {
        std::int64_t next = *cursor;
        const auto events = s.analyticsSince(*cursor, &next, 1000);
        *cursor = next;
        for (const auto& e : events) {
            if (e.name == name) return true;
        }
        return false;
    }};
}

UntilCondition remoteCondition(sdk::Sandbox& s, const json& r) {
    const std::string what = requireString(r, "remote");
    if (what != "done") throw DriveFailure(kBadArgs, "\"remote\": expected \"done\", got '" + what + "'");
    return {[&s] {
                const json remote = s.state()["remote"];
                // Without the test for more than 0, the condition would hold before any fetch, as
                // 0 >= 0. With 2 fetches, 2 finished and 1 activated it does not hold yet.
                const int fetches = remote.value("fetches", 0);
                // Fetched, and the values activated (the layer applies them in that callback).
                return fetches > 0 && remote.value("finished", 0) >= fetches && remote.value("activated", 0) >= fetches;
            },
            [&s] { return s.remoteFetchInFlight(); }};
}

}  // namespace

const std::vector<std::string>& sandboxUntilKeys() {
    static const std::vector<std::string> keys = {"sandbox", "at_least", "equals", "analytics", "remote"};
    return keys;
}

// Each condition found raises `given`, and a later one replaces `out`. The caller must therefore
// check the count to notice a request that names several.
std::optional<UntilCondition> sandboxUntil(Engine& engine, const json& r, int& given) {
    std::optional<UntilCondition> out;
    if (arg(r, "sandbox")) {
        ++given;
        out = stateCondition(sandboxOrFail(engine), r);
    } else if (arg(r, "at_least") || arg(r, "equals")) {
        throw DriveFailure(kBadArgs, "\"at_least\" and \"equals\" go with \"sandbox\"");
    }
    if (arg(r, "analytics")) {
        ++given;
        out = analyticsCondition(sandboxOrFail(engine), r);
    }
    if (arg(r, "remote")) {
        ++given;
        out = remoteCondition(sandboxOrFail(engine), r);
    }
    return out;
}

}  // namespace mr::drive
