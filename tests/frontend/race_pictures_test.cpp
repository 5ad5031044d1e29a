// Pictures of the 3D view along whole levels, as the autoplay bot races them in the right forms:
// every quarter second of game time the follow camera's view is drawn without the user
// interface, and no picture may be covered by one colour beyond 60 % (a camera inside a wall, a
// tunnel or rubble shows nothing else). Set MORPHRACE_RACE_PICTURES to a folder to keep every
// picture as PNG, named by level and game time.
#include "tests/frontend/support/VirtualDisplay.h"
#include "tests/support/Spy.h"

#include "frontend/FrameTarget.h"
#include "frontend/PixelImage.h"
#include "frontend/RenderWindow.h"
#include "frontend/SceneRenderer.h"

#include "content/AllComponents.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/BuildList.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "game/player/PlayerController.h"
#include "tests/support/Assets.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace mr {
namespace {

constexpr glm::ivec2 kPictureSize{180, 320};  // portrait, as a phone holds the game
constexpr double kPictureEvery = 0.25;         // seconds of game time
constexpr double kLevelTimeLimit = 150.0;
constexpr double kMostOfOneColour = 0.60;

using mr::test::assetsDir;

// The share of the picture's pixels taken by its most common colour. Colours that differ only in
// the lowest bits (shading across one face, edge blending) count as one.
double largestColourShare(const PixelImage& image) {
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t largest = 0;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const auto bits = [&](std::size_t channel) { return static_cast<std::uint32_t>(image.rgba[i + channel]) >> 3u; };
        const std::uint32_t key = bits(0) << 10u | bits(1) << 5u | bits(2);
        largest = std::max(largest, ++counts[key]);
    }
    const std::size_t pixels = image.rgba.size() / 4;
    return pixels == 0 ? 0.0 : static_cast<double>(largest) / static_cast<double>(pixels);
}

struct Picture {
    double time = 0.0;
    float racerZ = 0.0f;
    double share = 0.0;
};

class RacePictures : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        MR_REQUIRE_DISPLAY();
        game::constant::restoreInitialValues();
        engine_ = test::makeQuietEngine();
        content::registerAllComponents(*engine_);
        ASSERT_TRUE(installBuildList(*engine_, assetsDir()));
        window_ = RenderWindow::open(hiddenWindow("morphrace race pictures", kPictureSize), engine_->log());
        ASSERT_NE(window_, nullptr);
        scene_ = std::make_unique<SceneRenderer>(engine_->log());
        ASSERT_TRUE(scene_->ready());
        target_ = std::make_unique<FrameTarget>();
        ASSERT_TRUE(target_->ensure(kPictureSize.x, kPictureSize.y, 0));
    }

    void TearDown() override {
        // The drawing objects go while their context is still there.
        if (window_) SDL_GL_MakeCurrent(window_->sdl(), window_->glContext());
        target_.reset();
        scene_.reset();
        window_.reset();
    }

    PixelImage drawView() {
        SDL_GL_MakeCurrent(window_->sdl(), window_->glContext());
        target_->bindForDrawing();
        scene_->draw(*engine_, kPictureSize);
        target_->resolve();
        return target_->read();
    }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RenderWindow> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<FrameTarget> target_;
};

TEST_P(RacePictures, NoPictureAlongTheRunIsMostlyOneColour) {
    const int level = GetParam();
    Engine& e = *engine_;
    e.prefs().SetInt(game::constant::unlockLevel, level);
    ASSERT_TRUE(e.loadSceneNow(e.scenes().indexOf("Gameplay")));
    game::GamePlay* gameplay = game::GameManager::get()->gameplay.get();
    ASSERT_EQ(gameplay->levelNo, level);

    const char* keep = std::getenv("MORPHRACE_RACE_PICTURES");
    const std::filesystem::path folder = keep && *keep ? std::filesystem::path(keep) : std::filesystem::path();
    if (!folder.empty()) std::filesystem::create_directories(folder);

    game::AutoplayBot bot(e);
    double nextPicture = 0.0;
    Picture worst;
    std::vector<Picture> covered;
    while (!gameplay->once && e.time().time() < kLevelTimeLimit) {
        bot.act();
        e.runFrame();
        if (!game::constant::isGame_Start || e.time().time() < nextPicture) continue;
        nextPicture = e.time().time() + kPictureEvery;
        const PixelImage picture = drawView();
        const game::PlayerController* racer = game::GameManager::get()->playerController.get();
        const Picture p{e.time().time(), racer ? racer->transform().position().z : 0.0f, largestColourShare(picture)};
        if (p.share > worst.share) worst = p;
        if (p.share > kMostOfOneColour) covered.push_back(p);
        if (!folder.empty()) {
            char name[96];
            std::snprintf(name, sizeof name, "level%d-%07.2fs-z%05.0f-%02.0f%%.png", level, p.time, p.racerZ, p.share * 100.0);
            std::string error;
            writePng(picture, folder / name, error);
        }
    }
    ASSERT_TRUE(gameplay->once) << "the bot did not finish level " << level;
    EXPECT_TRUE(gameplay->levelCompletePanel->activeInHierarchy()) << "the bot lost level " << level;
    for (const Picture& p : covered) {
        ADD_FAILURE() << "at " << p.time << " s (racer at z " << p.racerZ << ") one colour covers " << p.share * 100.0
                      << " % of the view";
    }
    std::printf("level %d: at most %.0f %% of one colour (at z %.0f)\n", level, worst.share * 100.0, worst.racerZ);
}

INSTANTIATE_TEST_SUITE_P(Levels, RacePictures, ::testing::Range(1, game::constant::totallevel + 1),
                         [](const ::testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param); });

}  // namespace
}  // namespace mr
