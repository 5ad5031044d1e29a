// sandbox, analytics, probes: the SDK sandbox as the driver scripts and reads it.
#include "app/drive/DriveArgs.h"
#include "app/drive/DriveProtocol.h"
#include "engine/core/Engine.h"
#include "engine/reflect/FieldCodec.h"
#include "sdk/sandbox/Sandbox.h"
#include "sdk/sandbox/SandboxPlatform.h"

#include <climits>

namespace mr::drive {

namespace {

using nlohmann::json;

// Throws instead of returning null, so the handlers can use the reference without a check of their
// own.
sdk::Sandbox& sandboxIn(DriveContext& c) {
    sdk::Sandbox* s = sdk::sandboxOf(c.engine);
    if (!s) throw DriveFailure(kNotFound, "the SDK sandbox is not installed in this run");
    return *s;
}

// Turns a refusal by the sandbox into a DriveFailure with the same code and message. The call on
// the sandbox and the result are both evaluated as arguments before this runs, so on failure the
// prepared result is simply dropped.
json replied(const sdk::SandboxReply& reply, json result) {
    if (!reply.ok) throw DriveFailure(reply.code, reply.message);
    return result;
}

std::string formatNames() {
    std::vector<std::string> names;
    for (sdk::AdFormat f : sdk::kAllFullScreenFormats) names.emplace_back(sdk::toString(f));
    return joined(names);
}

// Reads a required key as a full-screen ad format; an unknown name fails with the list of valid
// ones.
sdk::AdFormat formatArg(const json& r, const char* key) {
    const std::string name = requireString(r, key);
    auto format = sdk::adFormatFromName(name);
    if (!format) throw DriveFailure(kBadArgs, std::string("\"") + key + "\": expected one of " + formatNames() + ", got '" + name + "'");
    return *format;
}

// Counted in bytes, not characters: a message of 4096 bytes passes and one of 4097 is refused.
constexpr std::size_t kMaxSdkMessageBytes = 4096;

// Exactly one of five keys selects the action, and the remaining keys are its parameters. Each
// branch returns or throws, so their order does not affect which one runs.
json sandbox(DriveContext& c, const json& r) {
    sdk::Sandbox& s = sandboxIn(c);
    int given = 0;
    // Counts the presence of a key, whatever its value: "state": false next to "set" makes two and
    // is refused.
    for (const char* k : {"set", "ad", "complete", "state", "sample"}) given += r.contains(k) ? 1 : 0;
    if (given != 1) throw DriveFailure(kBadArgs, "expected exactly one of \"set\", \"ad\", \"complete\", \"state\", \"sample\"");
    if (r.contains("sample")) {
        const std::string what = requireString(r, "sample");
        const std::string unit = optionalString(r, "unit").value_or("sample-unit");
        // Handled apart from the full-screen formats because only a banner takes a size and a
        // position.
        if (what == "banner") {
            sdk::AdSize size = sdk::AdSize::Banner();
            sdk::AdPosition position = sdk::AdPosition::Bottom;
            FieldError error;
            // The codec writes over the default only when the key is given, so {"sample":
            // "banner"} alone shows the Banner size at the Bottom for "sample-unit".
            if (const json* v = arg(r, "size"); v && !reflect_detail::codecFor<sdk::AdSize>()->write(&size, *v, NoRefs(), error)) {
                throw DriveFailure(kBadArgs, "\"size\": " + error.message());
            }
            if (const json* v = arg(r, "position"); v && !reflect_detail::codecFor<sdk::AdPosition>()->write(&position, *v, NoRefs(), error)) {
                throw DriveFailure(kBadArgs, "\"position\": " + error.message());
            }
            return replied(s.showSampleBanner(unit, size, position), {{"sample", what}, {"unit", unit}});
        }
        auto format = sdk::adFormatFromName(what);
        if (!format) throw DriveFailure(kBadArgs, "\"sample\": expected banner or one of " + formatNames() + ", got '" + what + "'");
        return replied(s.showSample(*format, unit), {{"sample", what}, {"unit", unit}});
    }
    if (r.contains("set")) {
        const json& patch = r.at("set");
        if (!patch.is_object()) throw DriveFailure(kBadArgs, "\"set\": expected an object of scenario changes, got " + describeJson(patch));
        std::string error;
        if (!s.mergeScenario(patch, error)) throw DriveFailure(kBadArgs, "\"set\": " + error);
        // Answers with the whole scenario as it stands after the merge, not just the patch.
        return {{"scenario", sdk::toJson(s.scenario())}};
    }
    if (r.contains("ad")) {
        const sdk::AdFormat format = formatArg(r, "ad");
        const std::string actionName = requireString(r, "action");
        auto action = sdk::adActionFromName(actionName);
        if (!action) {
            throw DriveFailure(kBadArgs, "\"action\": expected close, reward, click, paid, fail_show or impression, got '" + actionName + "'");
        }
        return replied(s.act(format, *action), {{"ad", sdk::toString(format)}, {"action", actionName}});
    }
    if (r.contains("complete")) {
        const std::string what = requireString(r, "complete");
        // Read before the target is known, so "with" is required even for "review", which does not
        // use it.
        const std::string with = requireString(r, "with");
        const std::string message = optionalString(r, "message").value_or("");
        // It is logged, maybe thousands of times: a message, not a payload.
        if (message.size() > kMaxSdkMessageBytes) {
            throw DriveFailure(kBadArgs, "\"message\": expected a text of at most " + std::to_string(kMaxSdkMessageBytes) + " bytes, got one of " +
                                             std::to_string(message.size()));
        }
        json done = {{"completed", what}, {"with", with}};
        // The fixed names are compared first, and only what remains is looked up as an ad format.
        if (what == "consent") return replied(s.completeConsent(with, message), done);
        if (what == "remote") return replied(s.completeRemote(with, message), done);
        if (what == "review") return replied(s.closeReviewSheet(), done);
        if (what == "banner") return replied(s.completeBannerLoad(with, message), done);
        auto format = sdk::adFormatFromName(what);
        if (!format) {
            throw DriveFailure(kBadArgs, "\"complete\": expected one of " + formatNames() + ", banner, consent, remote or review, got '" + what + "'");
        }
        return replied(s.completeLoad(*format, with, message), done);
    }
    // "state" is the only key left here. It has to be true, so false is refused rather than taken
    // as a request for the state.
    if (!requireBool(r, "state")) throw DriveFailure(kBadArgs, "\"state\": expected true");
    return s.state();
}

json analytics(DriveContext& c, const json& r) {
    sdk::Sandbox& s = sandboxIn(c);
    // Defaults to 0 and refuses negative numbers.
    const std::int64_t since = integerArg(r, "since", 0, 0, INT64_MAX);
    // Starts at `since` and is passed by address for analyticsSince() to update. It is returned as
    // "next", for the caller to send as "since" in its following request.
    std::int64_t next = since;
    json events = json::array();
    for (const auto& e : s.analyticsSince(since, &next)) {
        events.push_back({{"n", e.n},
                          {"time", toIso8601(e.time)},
                          {"name", e.name},
                          {"param", e.param ? json(*e.param) : json(nullptr)},
                          {"value", e.value ? json(*e.value) : json(nullptr)},
                          {"install", e.installId},
                          {"launch", e.launch},
                          {"version", e.context.appVersion},
                          {"scene", e.context.scene},
                          {"level", e.context.level}});
    }
    return {{"events", events}, {"next", next}};
}

// Copying and clearing happen under one lock, so a callback on another thread is counted either in
// this reply or after the reset, and none is lost in between. A mistyped "reset" throws before the
// clear and leaves the counts as they were.
json probes(DriveContext& c, const json& r) {
    json out = json::object();
    std::lock_guard lock(c.probes->mutex);
    for (const auto& [name, count] : c.probes->counts) out[name] = count;
    if (optionalBool(r, "reset").value_or(false)) c.probes->counts.clear();
    return out;
}

}  // namespace

void addSandboxCommands(DriveCommands& commands) {
    // The union of the keys of all five actions, because the session checks keys per command and
    // does not know which action was chosen.
    commands.add("sandbox", {"set", "ad", "action", "complete", "with", "message", "state", "sample", "unit", "size", "position"}, sandbox);
    commands.add("analytics", {"since"}, analytics);
    commands.add("probes", {"reset"}, probes);
}

}  // namespace mr::drive
