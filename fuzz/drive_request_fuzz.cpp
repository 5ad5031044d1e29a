// libFuzzer target for the automation driver's request handling: any line must get exactly one
// JSON reply, never a crash or a sanitizer report. Built and run by scripts/fuzz-scenes.sh drive.
#include "app/drive/DriveProtocol.h"
#include "app/drive/DriveSession.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "sdk/sandbox/SandboxPlatform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using namespace mr;

const char* const kScene = R"({"objects": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "Text", "fields": {"text": "Play"}},
      {"type": "Button", "bindings": {"onClick": [{"target": "UI/Panel", "setActive": true}, {"target": "UI/Play/Label", "component": "Text", "handler": "setText", "arg": "x"}]}}],
     "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
    {"name": "Panel", "active": false, "components": [{"type": "Image", "fields": {"fillAmount": 0.5}}]}]}]})";

struct Session {
    Session() : engine(EngineOptions{false}) {
        engine.scenes().setBuildList({{"Fuzz", [](Engine& e) { return loadSceneText(e, kScene, "fuzz.json", nullptr).ok; }},
                                      {"Other", [](Engine&) { return true; }}});
        engine.loadSceneNow(0);
        sdk::installSandboxPlatform(engine, {});
        drive::addCoreCommands(commands);
    }
    Engine engine;
    drive::DriveCommands commands;
};

// Long clock runs are correct but slow; the fuzzer looks for crashes, not for patience.
bool tooSlow(const std::string& line) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return false;
    for (const char* key : {"frames", "seconds", "max_seconds"}) {
        auto it = j.find(key);
        if (it != j.end() && it->is_number() && it->get<double>() > 2.0) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Session s;
    drive::DriveSession session(s.engine, s.commands);
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(lines, line)) {
        if (tooSlow(line)) continue;
        const std::string reply = session.handle(line);
        auto parsed = nlohmann::json::parse(reply, nullptr, false);
        if (!parsed.is_object() || !parsed.contains("ok")) std::abort();  // every reply is one JSON object
        if (session.finished()) break;
    }
    // Back to a known state for the next input.
    if (s.engine.scenes().GetActiveScene().buildIndex != 0 || s.engine.objects().size() > 64) s.engine.loadSceneNow(0);
    return 0;
}
