// `morphrace play --headless --autoplay N` as a player starts it: the bot plays the game's own
// levels one after another, one line each, then a summary. Across two launches on one data
// folder the stored level carries on through the campaign. The soak plays hundreds of levels in one
// process with the invariants checked after every level (500 in the asan build, where leaks and
// memory errors would show).
#include "tests/app/DriveProcess.h"

#include "game/constant.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace mr::app_test {
namespace {

struct Played {
    int level = 0;
    std::string outcome;
    double seconds = 0.0;
    int stored = 0;
    int videoCoins = -1;  // what the level's rewarded video paid; -1: no video asked for
};

std::vector<Played> levelLines(const std::string& out) {
    std::vector<Played> played;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        Played p;
        char outcome[16] = {};
        long long frames = 0;
        if (std::sscanf(text.c_str(), "level %d %15s %lf s %lld frames stored level %d", &p.level, outcome, &p.seconds,
                        &frames, &p.stored) == 5) {
            p.outcome = outcome;
            if (const auto at = text.find("video: "); at != std::string::npos) {
                p.videoCoins = 0;
                std::sscanf(text.c_str() + at, "video: %d coins paid", &p.videoCoins);
            }
            played.push_back(p);
        }
    }
    return played;
}

// The "N videos asked for, M coins paid" of the summary line: M, or -1 if the line is not there.
long long summaryCoins(const std::string& out, int videos) {
    const std::string asked = std::to_string(videos) + (videos == 1 ? " video asked for, " : " videos asked for, ");
    const auto at = out.find(asked);
    if (at == std::string::npos) return -1;
    long long coins = -1;
    std::sscanf(out.c_str() + at + asked.size(), "%lld", &coins);
    return coins;
}

long long storedCoins(const std::string& data) {
    const auto r = runMorphrace({"drive", "--data-dir", data}, "{\"cmd\":\"prefs\",\"op\":\"get_int\",\"key\":\"Coins\",\"default\":0}\n");
    long long coins = -1;
    if (const auto at = r.out.find("\"result\":"); at != std::string::npos) std::sscanf(r.out.c_str() + at + 9, "%lld", &coins);
    return coins;
}

TEST(PlayAutoplay, TheFirstLevelsAreWonAndTheStoredLevelCarriesAcrossLaunches) {
    TempDir data;
    const auto first = runMorphrace({"play", "--headless", "--autoplay", "2", "--data-dir", data.path()}, "");
    ASSERT_EQ(first.status, 0) << first.err;
    const auto played = levelLines(first.out);
    ASSERT_EQ(played.size(), 2u) << first.out;
    EXPECT_EQ(played[0].level, 1);
    EXPECT_EQ(played[0].stored, 2);
    EXPECT_EQ(played[1].level, 2);
    EXPECT_EQ(played[1].stored, 3);
    for (const Played& p : played) {
        EXPECT_EQ(p.outcome, "won");
        EXPECT_GE(p.seconds, 30.0);
        EXPECT_LE(p.seconds, 90.0);
    }
    EXPECT_NE(first.out.find("autoplay: 2 levels, 2 won, 0 failed"), std::string::npos) << first.out;
    // The first win's video (of every second one) is watched: 2 to 5 times the base of 3 or 4.
    EXPECT_GE(played[0].videoCoins, 6) << first.out;
    EXPECT_LE(played[0].videoCoins, 20) << first.out;
    EXPECT_EQ(played[1].videoCoins, -1) << "no video asked for on the second win";
    EXPECT_EQ(summaryCoins(first.out, 1), played[0].videoCoins) << first.out;
    EXPECT_EQ(storedCoins(data.path()), played[0].videoCoins) << "what the video paid is stored";

    const auto second = runMorphrace({"play", "--headless", "--autoplay", "1", "--data-dir", data.path()}, "");
    ASSERT_EQ(second.status, 0) << second.err;
    const auto again = levelLines(second.out);
    ASSERT_EQ(again.size(), 1u) << second.out;
    EXPECT_EQ(again[0].level, 3) << "the stored level survived the relaunch";
    EXPECT_EQ(again[0].stored, 4);
    EXPECT_EQ(summaryCoins(second.out, 1), again[0].videoCoins) << second.out;
    EXPECT_EQ(storedCoins(data.path()), played[0].videoCoins + again[0].videoCoins) << "the balance grew across launches";

    const auto none = runMorphrace({"play", "--headless", "--autoplay", "1", "--video-every", "0"}, "");
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("0 videos asked for, 0 coins paid"), std::string::npos) << none.out;
}

// The shop's prices are set so that fifteen levels with a video on every win buy every character.
TEST(PlayAutoplay, FifteenLevelsWithAVideoOnEveryWinAffordEveryCharacter) {
    std::ifstream menu(std::string(MORPHRACE_SOURCE_DIR) + "/assets/scenes/Menu.json");
    std::stringstream text;
    text << menu.rdbuf();
    const auto scene = nlohmann::json::parse(text.str());
    long long allPrices = -1;
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            if (node.value("type", "") == "charcterSelection") {
                allPrices = 0;
                for (const auto& price : node.at("fields").at("prices")) allPrices += price.get<long long>();
            }
            for (const auto& [key, value] : node.items()) find(value);
        } else if (node.is_array()) {
            for (const auto& value : node) find(value);
        }
    };
    find(scene);
    ASSERT_GT(allPrices, 0) << "the menu's shop has prices";

    TempDir data;
    const auto run = runMorphrace({"play", "--headless", "--autoplay", "15", "--video-every", "1", "--data-dir", data.path()}, "");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("autoplay: 15 levels, 15 won, 0 failed; 15 videos asked for"), std::string::npos) << run.out;
    EXPECT_GE(storedCoins(data.path()), allPrices) << run.out;
}

// Leaving each won level asks the rating trigger with that level; with "UserReviewLevelNo" at its
// default of 5 the fifth win is the one that opens the dialog.
TEST(PlayAutoplay, EachWinAsksTheRatingTriggerAndTheFifthOpensTheDialog) {
    TempDir data;
    const auto run = runMorphrace({"play", "--headless", "--autoplay", "6", "--data-dir", data.path()}, "");
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream file(std::string(data.path()) + "/morphrace.log");
    std::vector<std::string> answers;
    for (std::string line; std::getline(file, line);) {
        if (line.find("Vorn: Level Not Matched") != std::string::npos) answers.push_back("not this level");
        if (line.find("Vorn: Level Matched.Trying to Show Rating Dialog") != std::string::npos) answers.push_back("shown");
    }
    const std::vector<std::string> expected = {"not this level", "not this level", "not this level", "not this level", "shown"};
    ASSERT_GE(answers.size(), expected.size()) << run.out;
    EXPECT_EQ(std::vector<std::string>(answers.begin(), answers.begin() + 5), expected);
}

TEST(PlayAutoplay, BadOptionsAreRefusedWithAMessage) {
    for (const char* option : {"--autoplay", "--video-every"}) {
        const auto r = runMorphrace({"play", "--headless", option, std::string(option) == "--autoplay" ? "0" : "-1"}, "");
        EXPECT_NE(r.status, 0) << option;
        EXPECT_NE(r.err.find(option), std::string::npos) << r.err;
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSoakLevels = 500;
#else
constexpr int kSoakLevels = 150;
#endif

TEST(PlayAutoplay, SoakManyLevelsInOneProcess) {
    const auto r = runMorphrace({"play", "--headless", "--autoplay", std::to_string(kSoakLevels), "--check"}, "");
    ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0) << r.err;
    const auto played = levelLines(r.out);
    ASSERT_EQ(played.size(), static_cast<std::size_t>(kSoakLevels));
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].outcome, "won") << "level line " << i;
        // Each level is followed by the next one until the last, which wraps to one of the others.
        if (i > 0) {
            const int before = played[i - 1].level;
            if (before < game::constant::totallevel) {
                EXPECT_EQ(played[i].level, before + 1) << "level line " << i;
            } else {
                EXPECT_LT(played[i].level, game::constant::totallevel) << "level line " << i;
            }
        }
    }
    EXPECT_NE(r.out.find("check: ok"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace mr::app_test
