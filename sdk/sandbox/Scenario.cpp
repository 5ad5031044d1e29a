#include "sdk/sandbox/Scenario.h"

#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/JsonLimits.h"
#include "engine/scene/AssetFile.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace mr::sdk {

namespace {

using nlohmann::json;

// Longest latency or watch time a scenario may ask for: a day of frame time.
constexpr double kMaxSeconds = 86400;
// Largest scenario file read.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// Longest text a scenario gives (an error message an SDK hands over): it is logged, often
// repeatedly, so it stays the size of a message.
constexpr std::size_t kMaxTextBytes = 4096;

// Carries a finished message, path included, from any depth up to mergeScenario. It is not a
// std::exception, so only a handler for Bad itself, or a catch-all, stops it.
struct Bad {
    std::string message;
};

// "ads" and "banner" give "ads.banner"; at the top level `at` is empty and the key stands alone,
// without a leading dot.
std::string pathOf(const std::string& at, const std::string& key) { return at.empty() ? key : at + "." + key; }

// Never returns, so the checks below can use it as a guard and go on to read the value as the type
// they tested for.
[[noreturn]] void fail(const std::string& at, const std::string& expected, const json& got) {
    throw Bad{at + ": expected " + expected + ", got " + describeJson(got)};
}

const std::string& boundedText(const nlohmann::json& v, const std::string& at) {
    const std::string& text = v.get_ref<const std::string&>();
    if (text.size() > kMaxTextBytes) {
        throw Bad{at + ": expected a text of at most " + std::to_string(kMaxTextBytes) + " bytes, got one of " +
                  std::to_string(text.size())};
    }
    return text;
}

// One key of the scenario's schema: how a JSON value is applied to its field, and how the field
// is written back. The one table serves the merge and `toJson`, so the two cannot drift apart.
struct Key {
    const char* name;
    std::function<void(const json& value, const std::string& at)> apply;
    std::function<json()> write;
};

// Goes through the keys present in the input, not through the table, so a field the patch leaves
// out keeps its value. Fields are written as they are met: when a later key is bad, the earlier
// ones have already changed.
void applyObject(const json& in, const std::string& at, const std::vector<Key>& keys) {
    // The outermost object has an empty path, so the message calls it "scenario".
    if (!in.is_object()) fail(at.empty() ? "scenario" : at, "an object", in);
    for (const auto& [name, value] : in.items()) {
        const Key* found = nullptr;
        for (const auto& k : keys) {
            if (name == k.name) found = &k;
        }
        if (!found) {
            // The message lists what would have been accepted, for example "ads.init.foo: unknown
            // key (known: latency, answer)".
            std::string known;
            for (const auto& k : keys) known += (known.empty() ? "" : ", ") + std::string(k.name);
            throw Bad{pathOf(at, name) + ": unknown key (known: " + known + ")"};
        }
        found->apply(value, pathOf(at, name));
    }
}

json writeObject(const std::vector<Key>& keys) {
    json out = json::object();
    for (const auto& k : keys) out[k.name] = k.write();
    return out;
}

// A key holding an object of `keys`.
Key object(const char* name, std::vector<Key> keys) {
    return {name, [keys](const json& v, const std::string& at) { applyObject(v, at, keys); }, [keys] { return writeObject(keys); }};
}

Key seconds(const char* name, double& out) {
    return {name,
            [&out](const json& v, const std::string& at) {
                if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > kMaxSeconds) {
                    fail(at, "seconds from 0 to 86400", v);
                }
                out = v.get<double>();
            },
            [&out] { return json(out); }};
}

Key flag(const char* name, bool& out) {
    return {name,
            [&out](const json& v, const std::string& at) {
                if (!v.is_boolean()) fail(at, "true or false", v);
                out = v.get<bool>();
            },
            [&out] { return json(out); }};
}

Key text(const char* name, std::string& out) {
    return {name,
            [&out](const json& v, const std::string& at) {
                if (!v.is_string()) fail(at, "a text", v);
                out = boundedText(v, at);
            },
            [&out] { return json(out); }};
}

Key optionalText(const char* name, std::optional<std::string>& out) {
    return {name,
            [&out](const json& v, const std::string& at) {
                if (v.is_null()) {
                    out.reset();
                    return;
                }
                if (!v.is_string()) fail(at, "null or a text (the error message)", v);
                out = boundedText(v, at);
            },
            [&out] { return out ? json(*out) : json(nullptr); }};
}

Key integer(const char* name, int& out) {
    return {name,
            [&out](const json& v, const std::string& at) {
                if (!v.is_number_integer() || v.get<std::int64_t>() < -1000000 || v.get<std::int64_t>() > 1000000) {
                    fail(at, "a whole number", v);
                }
                out = static_cast<int>(v.get<std::int64_t>());
            },
            [&out] { return json(out); }};
}

// The reverse of choice(): the first entry with this value gives the name. The result points at a
// literal of the table and needs no freeing.
template <class E>
const char* nameOf(E value, const std::vector<std::pair<const char*, E>>& names) {
    for (const auto& [n, e] : names) {
        if (e == value) return n;
    }
    return "?";
}

template <class E>
Key choice(const char* name, E& out, std::vector<std::pair<const char*, E>> names) {
    return {name,
            [&out, names](const json& v, const std::string& at) {
                std::string list;
                for (std::size_t i = 0; i < names.size(); ++i) {
                    list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string("\"") + names[i].first + "\"";
                }
                if (v.is_string()) {
                    for (const auto& [n, e] : names) {
                        if (v.get<std::string>() == n) {
                            out = e;
                            return;
                        }
                    }
                }
                fail(at, list, v);
            },
            [&out, names] { return json(nameOf(out, names)); }};
}

const std::vector<std::pair<const char*, Fill>> kFills = {
    {"ad", Fill::Ad}, {"error", Fill::Error}, {"empty", Fill::Empty}, {"none", Fill::None}};
const std::vector<std::pair<const char*, UserAction>> kUsers = {{"watch", UserAction::Watch},
                                                                {"close_early", UserAction::CloseEarly},
                                                                {"click", UserAction::Click},
                                                                {"driver", UserAction::Driver}};
const std::vector<std::pair<const char*, SheetUser>> kSheetUsers = {{"dismiss", SheetUser::Dismiss}, {"driver", SheetUser::Driver}};
const std::vector<std::pair<const char*, CallbackThread>> kThreads = {{"main", CallbackThread::Main}, {"worker", CallbackThread::Worker}};
const std::vector<std::pair<const char*, ConsentStatus>> kConsentStatuses = {{"unknown", ConsentStatus::Unknown},
                                                                             {"not_required", ConsentStatus::NotRequired},
                                                                             {"required", ConsentStatus::Required},
                                                                             {"obtained", ConsentStatus::Obtained}};
const std::vector<std::pair<const char*, std::optional<FetchStatus>>> kFetches = {
    {"succeeded", FetchStatus::Succeeded}, {"failed", FetchStatus::Failed}, {"cancelled", FetchStatus::Cancelled}, {"none", std::nullopt}};

std::vector<std::pair<const char*, DependencyStatus>> dependencyStatuses() {
    std::vector<std::pair<const char*, DependencyStatus>> statuses;
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
        const auto d = static_cast<DependencyStatus>(i);
        statuses.emplace_back(scenarioName(d), d);
    }
    return statuses;
}

std::vector<Key> paidKeys(PaidScenario& p) {
    return {{"currency",
             [&p](const json& c, const std::string& where) {
                 if (!c.is_string() || c.get<std::string>().empty()) fail(where, "a currency code", c);
                 p.currency = c.get<std::string>();
             },
             [&p] { return json(p.currency); }},
            {"value",
             [&p](const json& c, const std::string& where) {
                 // 2^64 - 1 is an integer to the reader but no 64-bit signed value.
                 if (!c.is_number_integer() || (c.is_number_unsigned() && c.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
                     fail(where, "a whole number (millionths of the currency) from -2^63 to 2^63-1", c);
                 }
                 p.value = c.get<std::int64_t>();
             },
             [&p] { return json(p.value); }}};
}

Key paid(const char* name, std::optional<PaidScenario>& out) {
    return {name,
            [&out](const json& v, const std::string& at) {
                if (v.is_null()) {
                    out.reset();
                    return;
                }
                if (!v.is_object()) fail(at, "null or {\"currency\": TEXT, \"value\": N}", v);
                PaidScenario p = out.value_or(PaidScenario{});
                applyObject(v, at, paidKeys(p));
                out = p;
            },
            [&out] { return out ? writeObject(paidKeys(*out)) : json(nullptr); }};
}

Key remoteValues(const char* name, json& out) {
    return {name,
            [&out](const json& values, const std::string& where) {
                std::string error;
                if (!checkRemoteValues(values, error)) throw Bad{where + (error.empty() ? "" : "." + error)};
                out = values;
            },
            [&out] { return out; }};
}

Key fullScreen(const char* name, FullScreenScenario& s) {
    return object(
        name, {choice("fill", s.fill, kFills), seconds("latency", s.latency), text("message", s.message), choice("user", s.user, kUsers),
               seconds("watch_seconds", s.watch_seconds), flag("fail_show", s.fail_show), paid("paid", s.paid)});
}

// The whole scenario: every key a file or a driver's patch may give, bound to `s`.
std::vector<Key> scenarioKeys(Scenario& s) {
    AdsScenario& a = s.ads;
    ConsentScenario& c = s.consent;
    RemoteScenario& r = s.remote;
    ReviewScenario& v = s.review;
    return {choice("thread", s.thread, kThreads),
            object("ads", {object("init", {seconds("latency", a.init.latency), flag("answer", a.init.answer)}),
                           object("banner", {choice("fill", a.banner.fill, kFills), seconds("latency", a.banner.latency),
                                             text("message", a.banner.message), paid("paid", a.banner.paid)}),
                           fullScreen("interstitial", a.interstitial), fullScreen("rewarded", a.rewarded),
                           fullScreen("rewardedInterstitial", a.rewardedInterstitial), fullScreen("appOpen", a.appOpen)}),
            object("consent",
                   {seconds("latency", c.latency), optionalText("update_error", c.update_error), flag("form_available", c.form_available),
                    optionalText("form_error", c.form_error), choice("status", c.status, kConsentStatuses),
                    optionalText("show_error", c.show_error), choice("user", c.user, kSheetUsers)}),
            object("remote", {seconds("latency", r.latency), choice("dependencies", r.dependencies, dependencyStatuses()),
                              choice("fetch", r.fetch, kFetches), optionalText("activate_error", r.activate_error),
                              remoteValues("values", r.values)}),
            object("review", {seconds("latency", v.latency), integer("request_error", v.request_error),
                              integer("launch_error", v.launch_error), choice("user", v.user, kSheetUsers)})};
}

}  // namespace

// Stops at the first bad entry and leaves `error` untouched on success. An empty object passes;
// null, arrays and nested objects are refused as values.
bool checkRemoteValues(const json& values, std::string& error) {
    if (!values.is_object()) {
        error = ": expected an object of keys to booleans, numbers or texts, got " + describeJson(values);
        return false;
    }
    for (const auto& [key, value] : values.items()) {
        if (key.empty()) {
            error = ": an empty key";
            return false;
        }
        if (!value.is_boolean() && !value.is_number() && !value.is_string()) {
            error = key + ": expected a boolean, a number or a text, got " + describeJson(value);
            return false;
        }
    }
    return true;
}

FullScreenScenario& AdsScenario::of(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return interstitial;
    case AdFormat::Rewarded: return rewarded;
    case AdFormat::RewardedInterstitial: return rewardedInterstitial;
    case AdFormat::AppOpen: return appOpen;
    }
    // Reached only by a value outside the enumerators above; it falls back to the interstitial.
    return interstitial;
}

// Shares the switch with the other overload. Casting const away is sound because that one only
// picks a member and writes nothing.
const FullScreenScenario& AdsScenario::of(AdFormat format) const { return const_cast<AdsScenario&>(*this).of(format); }

// Starts from the member initialisers and adds a payment to the full-screen formats; the banner
// keeps none. Amounts are in millionths, so 1200 is 0.0012 USD.
Scenario Scenario::defaults() {
    Scenario s;
    s.ads.interstitial.paid = PaidScenario{"USD", 1200};
    s.ads.rewarded.paid = PaidScenario{"USD", 2500};
    s.ads.rewardedInterstitial.paid = PaidScenario{"USD", 2000};
    s.ads.appOpen.paid = PaidScenario{"USD", 800};
    s.remote.values = json::object();
    return s;
}

bool mergeScenario(Scenario& scenario, const json& patch, std::string& error) {
    Scenario copy = scenario;
    try {
        applyObject(patch, "", scenarioKeys(copy));
    } catch (const Bad& bad) {
        error = bad.message;
        return false;
    }
    scenario = std::move(copy);
    return true;
}

bool mergeScenarioFile(Scenario& scenario, const std::string& file, std::string& error) {
    std::string textBytes;
    std::string why;
    // The guarded reader: a FIFO, a folder or a device is refused at once instead of blocking.
    if (!readAssetFile({}, file, textBytes, why, kMaxFileBytes)) {
        error = file + ": cannot be read: " + (why.find("more than") != std::string::npos ? "larger than 1 MiB" : why);
        return false;
    }
    std::string parseError;
    auto parsed = parseJsonText(textBytes, parseError, DuplicateKeys::Refused);
    if (!parsed) {
        error = file + ": not usable JSON: " + parseError;
        return false;
    }
    std::string why2;
    if (!mergeScenario(scenario, *parsed, why2)) {
        error = file + ": " + why2;
        return false;
    }
    return true;
}

json toJson(const Scenario& s) {
    // The schema binds to fields it may write; this one only reads them.
    Scenario copy = s;
    return writeObject(scenarioKeys(copy));
}

const char* toString(Fill fill) { return nameOf(fill, kFills); }
const char* toString(UserAction user) { return nameOf(user, kUsers); }

}  // namespace mr::sdk
