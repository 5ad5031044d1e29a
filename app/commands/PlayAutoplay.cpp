#include "app/commands/PlayAutoplay.h"

#include "app/commands/NumberChecks.h"
#include "engine/core/Engine.h"
#include "game/autoplay/AutoplaySession.h"
#include "game/constant.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlay.h"
#include "menus/autoplay/MenuAutoplay.h"
#include "menus/autoplay/RewardedVideoPresser.h"

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// From the sanitizer runtime (g++ ships no header for it): bytes the program holds now, freed
// blocks waiting in the sanitizer's quarantine left out.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace mr::app {

namespace {

// Levels after which the heap must stay flat: the engine's log keeps its last lines, and a level
// writes a few thousand, so its capture is full after about eighty levels.
constexpr int kWarmLevels = 100;
// Growth allowed over the reading taken after the warm-up levels, 524288 bytes.
constexpr std::size_t kHeapSlack = 512 * 1024;

// Bytes allocated now, not the size of the process. Under a sanitizer the program's blocks come
// from the sanitizer's own allocator, so its counter is read instead of glibc's.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;  // large blocks are mapped on their own
#endif
}

// CPU time of the whole process, all threads together; time spent sleeping does not count. 2 s and
// 500000000 ns give 2.5. The value means something only as the difference of two readings.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Distinct active objects: a list may name one object at two numbers (character 0 is the shop's
// first character).
int activeCount(const std::vector<WeakRef<GameObject>>& objects) {
    std::set<const GameObject*> active;
    for (const WeakRef<GameObject>& o : objects) {
        if (o && o->activeInHierarchy()) active.insert(o.get());
    }
    return static_cast<int>(active.size());
}

// What must hold after every level; the first broken rule, or "".
std::string brokenRule(const game::LevelResult& r) {
    // Levels count from 1, and totallevel itself is valid. When several rules are broken, this one
    // is reported because it is tested first.
    if (r.storedLevel < 1 || r.storedLevel > game::constant::totallevel) {
        return "the stored level is " + std::to_string(r.storedLevel);
    }
    game::GameManager* registry = game::GameManager::get();
    // The registry can be null, so it is tested before its gameplay reference is read; either one
    // missing gives the same answer below.
    const game::GamePlay* screen = registry ? registry->gameplay.get() : nullptr;
    if (!screen) return "the gameplay screen is gone";
    if (const int n = activeCount(screen->levels); n != 1) return std::to_string(n) + " level objects are active";
    if (const int n = activeCount(screen->players); n != 1) return std::to_string(n) + " character objects are active";
    return "";
}

}  // namespace

void addAutoplayOptions(CLI::App& command, AutoplayArgs& args) {
    command.add_option("--autoplay", args.levels, "Levels the headless autoplay plays (default 2)")->check(wholeNumberFrom(1, 1000000));
    command.add_option("--video-every", args.videoEvery,
                       "The bot presses the rewarded-video button on the first win and every N-th after it (default 2; "
                       "1: every win, 0: never)")
        ->check(wholeNumberFrom(0, 1000000));
    command.add_flag("--check", args.check, "After every level, check the game's invariants and that the heap stays flat");
    addPlayUploadOptions(command, args.upload);
}

int runAutoplay(const LaunchOptions& launchOptions, const AutoplayArgs& args, const char* why) {
    // Without --data-dir: preferences in memory and no log file.
    std::optional<sdk::CollectorTarget> collector;
    if (!checkPlayUpload(args.upload, collector)) return 2;
    auto settings = checkLaunchOptions(launchOptions, "play", DataUse::MemoryUnless);
    if (!settings) return 2;
    auto engine = launch(*settings, "play", false);
    if (!engine) return 2;
    const auto upload = PlayUpload::start(collector, *settings, *engine);
    const int gameplay = engine->scenes().indexOf("Gameplay");
    if (gameplay < 0) {
        std::fprintf(stderr, "morphrace play: the build list has no scene named Gameplay\n");
        return 1;
    }
    std::printf("morphrace play: %s; headless autoplay of %d level%s\n", why, args.levels, args.levels == 1 ? "" : "s");
    std::fflush(stdout);

    // A player starts at the splash and reaches the levels through the main menu's play button;
    // only a --scene naming the gameplay scene skips that road.
    if (engine->scenes().GetActiveScene().buildIndex != gameplay) {
        const menus::MenuAutoplayResult road = menus::playIntoGameplay(*engine);
        if (!road.reachedGameplay) {
            std::fprintf(stderr, "morphrace play: %s\n",
                         road.reachedMenu ? "the gameplay screen did not open after the main menu's play button"
                                          : "the main menu did not show");
            return 1;
        }
        std::printf("menu after %.2f s, play pressed, gameplay screen after %.2f s\n", road.menuAt, road.gameplayAt);
        std::fflush(stdout);
    }

    int won = 0;
    int failed = 0;
    double gameSeconds = 0.0;
    std::int64_t frames = 0;
    std::string broken;
    std::size_t heapWarm = 0;
    std::size_t heapMax = 0;
    int played = 0;
    std::string notSavedTold;
    int notSaved = 0;
    const double cpuStart = cpuSeconds();
    game::AutoplaySession session(*engine, gameplay);
    menus::RewardedVideoPresser videos(*engine, args.videoEvery);
    session.bot().setWonPanelPlayer(&videos);
    // Reported once the bot has left the level's panel, so the line can say what its video paid.
    const bool ok = session.play(args.levels, {}, [&](const game::LevelResult& r) {
        ++played;
        (r.won ? won : failed) += 1;
        gameSeconds += r.gameSeconds;
        frames += r.frames;
        // Only what was stored is called stored.
        const std::string stored = r.notSaved.empty() ? "stored level " + std::to_string(r.storedLevel) : "progress NOT saved";
        std::string video;
        if (r.won && videos.lastPanel().pressed) {
            const menus::RewardedVideoPresser::Panel& panel = videos.lastPanel();
            video = panel.paid > 0 ? "  video: " + std::to_string(panel.paid) + " coins paid"
                                   : panel.videoRequested ? "  video: nothing paid" : "  video: none to show";
        }
        std::printf("level %d  %-6s %8.2f s %7lld frames  %s%s%s\n", r.level, r.won ? "won" : "failed", r.gameSeconds,
                    static_cast<long long>(r.frames), stored.c_str(), r.timedOut ? "  (timed out)" : "", video.c_str());
        if (!r.notSaved.empty()) ++notSaved;
        std::fflush(stdout);  // a redirected run shows each level as it ends
        if (!r.notSaved.empty() && r.notSaved != notSavedTold) {
            std::fprintf(stderr, "morphrace play: progress cannot be saved: %s\n", r.notSaved.c_str());
            notSavedTold = r.notSaved;
        }
        if (!args.check) return;
        if (broken.empty()) {
            if (std::string rule = brokenRule(r); !rule.empty()) broken = "after level " + std::to_string(played) + ": " + rule;
        }
        const std::size_t heap = heapInUse();
        if (played == kWarmLevels) heapWarm = heap;
        if (played >= kWarmLevels) heapMax = std::max(heapMax, heap);
    });
    const double cpu = cpuSeconds() - cpuStart;
    std::printf("autoplay: %d level%s, %d won, %d failed; %d video%s asked for, %lld coin%s paid; %.2f s of game time in "
                "%lld frames; %.2f s of CPU (%.0f game seconds per CPU second)\n",
                played, played == 1 ? "" : "s", won, failed, videos.videosAsked(), videos.videosAsked() == 1 ? "" : "s",
                static_cast<long long>(videos.coinsPaid()), videos.coinsPaid() == 1 ? "" : "s", gameSeconds,
                static_cast<long long>(frames), cpu, cpu > 0 ? gameSeconds / cpu : 0.0);
    if (!ok) {
        std::fprintf(stderr, "morphrace play: the autoplay stopped early; the log says why\n");
        return 1;
    }
    if (notSaved > 0) {
        // Progress that was played but not kept is a failed run, not a quiet success.
        std::printf("autoplay: FAILED to save progress after %d of %d level%s (%s)\n", notSaved, played, played == 1 ? "" : "s",
                    notSavedTold.c_str());
        return 1;
    }
    if (!args.check) return 0;
    if (broken.empty() && played >= kWarmLevels && heapMax > heapWarm + kHeapSlack) {
        broken = "the heap grew from " + std::to_string(heapWarm) + " to " + std::to_string(heapMax) + " bytes after level " +
                 std::to_string(kWarmLevels);
    }
    if (!broken.empty()) {
        std::printf("check: FAILED %s\n", broken.c_str());
        return 1;
    }
    if (played >= kWarmLevels) {
        std::printf("check: ok; heap in use %zu bytes after level %d, at most %zu after that\n", heapWarm, kWarmLevels, heapMax);
    } else {
        std::printf("check: ok (the heap is checked from level %d on)\n", kWarmLevels);
    }
    return 0;
}

}  // namespace mr::app
