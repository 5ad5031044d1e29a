// One order for the frame: the engine runs its modules where the frame table puts them, modules
// the table does not name run after the named ones, modules are found by type, and
// docs/architecture.md shows the table the engine runs.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace mr::test {
namespace {

std::vector<std::string> namesOf(const std::vector<EngineModule*>& modules) {
    std::vector<std::string> out;
    for (const EngineModule* m : modules) out.emplace_back(m->name().empty() ? "(unnamed)" : m->name());
    return out;
}

using Names = std::vector<std::string>;

// Stands in for a module a layer above the engine installs under a name the table gives it.
struct NamedModule final : EngineModule {
    explicit NamedModule(std::string_view n) : label(n) {}
    std::string_view label;
    std::string_view name() const override { return label; }
};

TEST(FrameTable, TheStandardModulesRunInThePhasesTheTableNames) {
    Engine e(EngineOptions{false});
    // The SDK layer's module is installed with its back end, above the engine.
    e.addModule(std::make_unique<NamedModule>("sdk"));
    std::size_t placed = 0;
    for (const FrameStep& step : frameTable()) {
        SCOPED_TRACE(std::string(step.name));
        EXPECT_EQ(namesOf(e.modulesIn(step.phase)), Names(step.modules.begin(), step.modules.end()));
        placed += step.modules.size();
    }
    EXPECT_EQ(namesOf(e.modulesIn(FramePhase::FixedSteps)), (Names{"physics", "physics 2D"}));
    EXPECT_EQ(namesOf(e.modulesIn(FramePhase::AfterRoutines)), (Names{"tweens", "animators", "audio"}));
    EXPECT_EQ(namesOf(e.modulesIn(FramePhase::EndOfFrame)), (Names{"sdk"}));
    EXPECT_EQ(placed, 7u) << "every standard module and the SDK's has its one place";
}

// Records each module call as "<name>.<phase>".
struct Recorder : EngineModule {
    Recorder(std::string n, std::vector<std::string>& out) : label(std::move(n)), calls(out) {}
    std::string label;
    std::vector<std::string>& calls;
    void fixedStep(float) override { calls.push_back(label + ".fixedStep"); }
    void beforeUpdate() override { calls.push_back(label + ".beforeUpdate"); }
    void afterRoutines(float, float) override { calls.push_back(label + ".afterRoutines"); }
    void endFrame() override { calls.push_back(label + ".endFrame"); }
};

TEST(FrameTable, ModulesTheTableDoesNotNameRunLastInEveryPhaseInTheOrderAdded) {
    std::vector<std::string> calls;
    Engine e(EngineOptions{false});
    e.addModule(std::make_unique<Recorder>("first", calls));
    e.addModule(std::make_unique<Recorder>("second", calls));
    EXPECT_EQ(namesOf(e.modulesIn(FramePhase::AfterRoutines)), (Names{"tweens", "animators", "audio", "(unnamed)", "(unnamed)"}));
    e.frame(0.02);
    EXPECT_EQ(calls, (Names{"first.fixedStep", "second.fixedStep", "first.beforeUpdate", "second.beforeUpdate",
                            "first.afterRoutines", "second.afterRoutines", "first.endFrame", "second.endFrame"}));
}

// Modules are looked up by type many times a frame and the answers are kept: a module that joins
// later is still found, by its own type and by a base it derives from, and a missing one stays
// missing until it joins.
struct LateRecorder final : Recorder {
    using Recorder::Recorder;
};

TEST(FrameTable, ModulesAreFoundByTypeAlsoWhenTheyJoinAfterALookup) {
    std::vector<std::string> calls;
    Engine e(EngineOptions{false});
    EXPECT_EQ(e.findModule<Recorder>(), nullptr);
    EXPECT_EQ(e.findModule<LateRecorder>(), nullptr);
    EXPECT_EQ(e.findModule<LateRecorder>(), nullptr);
    Recorder& first = e.addModule(std::make_unique<Recorder>("first", calls));
    EXPECT_EQ(e.findModule<Recorder>(), &first);
    EXPECT_EQ(e.findModule<LateRecorder>(), nullptr);
    LateRecorder& late = e.addModule(std::make_unique<LateRecorder>("late", calls));
    EXPECT_EQ(e.findModule<LateRecorder>(), &late);
    EXPECT_EQ(e.findModule<Recorder>(), &first) << "the first module of a type answers";
    EXPECT_NE(e.findModule<EngineModule>(), nullptr);
}

// The rows of the frame table in docs/architecture.md: "| 3 | phase | module, module |".
std::vector<std::pair<std::string, Names>> documentedTable() {
    const char* root = std::getenv("MORPHRACE_SOURCE_DIR");
    std::ifstream in(std::string(root && *root ? root : MORPHRACE_SOURCE_DIR) + "/docs/architecture.md");
    std::vector<std::pair<std::string, Names>> rows;
    std::string line;
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    while (std::getline(in, line)) {
        if (line.size() < 3 || line[0] != '|' || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
        std::vector<std::string> cells;
        std::stringstream cellsIn(line.substr(1));
        for (std::string cell; std::getline(cellsIn, cell, '|');) cells.push_back(trim(cell));
        if (cells.size() < 3) continue;
        Names modules;
        std::stringstream modulesIn(cells[2]);
        for (std::string m; std::getline(modulesIn, m, ',');) {
            if (!trim(m).empty()) modules.push_back(trim(m));
        }
        rows.emplace_back(cells[1], modules);
    }
    return rows;
}

TEST(FrameTable, TheArchitectureDocumentShowsTheTableTheEngineRuns) {
    std::vector<std::pair<std::string, Names>> engine;
    for (const FrameStep& step : frameTable()) engine.emplace_back(std::string(step.name), Names(step.modules.begin(), step.modules.end()));
    EXPECT_EQ(documentedTable(), engine);
}

}  // namespace
}  // namespace mr::test
