// The back end's module runs where the frame table names it: its end-of-frame delivery of SDK
// answers comes before any module the table does not name.
#include "engine/core/Engine.h"
#include "sdk/core/Platform.h"
#include "sdk/null/NullPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mr::test {
namespace {

struct Unnamed final : EngineModule {};

TEST(SdkModule, RunsAtTheEndOfTheFrameWhereTheFrameTableNamesIt) {
    Engine e(EngineOptions{false});
    e.addModule(std::make_unique<Unnamed>());
    sdk::installNullPlatform(e);
    std::vector<std::string> names;
    for (const EngineModule* m : e.modulesIn(FramePhase::EndOfFrame)) names.emplace_back(m->name());
    EXPECT_EQ(names, (std::vector<std::string>{"sdk", ""}));
}

}  // namespace
}  // namespace mr::test
