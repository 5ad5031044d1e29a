// The game's road (menu, level, win) with the services object on the splash scene, and with it
// taken out of the scene: the game plays the same, and only the first writes the layer's lines.
#include "tests/app/DriveProcess.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mr::app_test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A copy of the shipped assets whose splash scene has no services object.
fs::path assetsWithoutServices(const TempDir& dir) {
    const fs::path copy = fs::path(dir.path()) / "assets";
    fs::copy(fs::path(MORPHRACE_SOURCE_DIR) / "assets", copy, fs::copy_options::recursive);
    const fs::path splash = copy / "scenes" / "Splash.json";
    nlohmann::json scene = nlohmann::json::parse(readFile(splash));
    auto& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end();) {
        it = it->value("prefab", "") == "services/Services" ? objects.erase(it) : it + 1;
    }
    std::ofstream(splash) << scene.dump(2);
    return copy;
}

TEST(ServicesRoad, TheLevelIsWonWithTheServicesObjectAndWithoutIt) {
    TempDir with;
    const auto played = runMorphrace({"play", "--headless", "--autoplay", "1", "--data-dir", with.path()}, "");
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.out.find("autoplay: 1 level, 1 won, 0 failed"), std::string::npos) << played.out;
    const std::string log = readFile(fs::path(with.path()) / "morphrace.log");
    EXPECT_EQ(count(log, "SDK VERSION: v5.7_Single_Id"), 2) << "the loader and the gameplay screen start the layer";
    EXPECT_EQ(count(log, "Vorn: Start Method Called."), 1) << "one facade for the whole run";

    TempDir without;
    const fs::path assets = assetsWithoutServices(without);
    const auto bare = runMorphrace(
        {"play", "--headless", "--autoplay", "1", "--data-dir", without.path(), "--assets", assets.string()}, "");
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.out.find("autoplay: 1 level, 1 won, 0 failed"), std::string::npos) << bare.out;
    const std::string bareLog = readFile(fs::path(without.path()) / "morphrace.log");
    EXPECT_EQ(count(bareLog, "SDK VERSION"), 0);
    EXPECT_EQ(count(bareLog, "Vorn: "), 0);
}

}  // namespace
}  // namespace mr::app_test
