// `morphrace screenshot` as a subprocess: a PNG of the asked size after a scripted, repeatable
// run of the game's own scenes, and clear errors for bad requests.
#include "tests/app/DriveProcess.h"
#include "tests/support/Assets.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mr::app_test {
namespace {

using mr::test::fileBytes;

// A build without the window front end (MORPHRACE_BUILD_RENDER off) has the command but says so.
std::uint32_t bigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
    // Each byte is widened before its shift, since an unsigned char would become a signed int and
    // a high byte shifted by 24 would overflow it. For 320 the bytes are 0, 0, 1, 64, giving 256 +
    // 64. The caller must make sure that four bytes exist from `at` on.
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

TEST(ScreenshotCommand, WritesAPngOfTheAskedSizeAfterTheScriptAndRepeatsExactly) {
    TempDir dir;
    const std::string script = dir.path() + "/script.jsonl";
    // The empty line between the two requests is deliberate: the script reader must pass over it
    // without an error.
    std::ofstream(script) << "{\"cmd\": \"step\", \"frames\": 2}\n\n"
                             "{\"cmd\": \"click\", \"path\": \"MenuCanvas/MainMenuPanel/PlayButton\"}\n";
    // Only the output name differs between calls, so a difference between the pictures can come
    // only from the run itself.
    const auto shoot = [&](const std::string& file) {
        return runMorphrace({"screenshot", "--assets", mr::test::assetsDir().string(), "--scene", "Menu", "--script", script, "--seconds",
                             "0.5", "--width", "180", "--height", "320", "--out", file},
                            "");
    };
    const ProcessResult first = shoot(dir.path() + "/a.png");
    if (first.lacksFrontEnd()) GTEST_SKIP() << "this build has no window front end";
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("wrote " + dir.path() + "/a.png (180x320, scene 'Menu'"), std::string::npos) << first.out;

    const std::vector<unsigned char> png = fileBytes(dir.path() + "/a.png");
    // The width takes bytes 16 to 19 and the height 20 to 23, after the 8-byte signature and the
    // first chunk's length and type. More than 24 bytes keeps all the reads below in range.
    ASSERT_GT(png.size(), 24u);
    // Byte 0 of the signature is not a letter, so the name is read from bytes 1 to 3.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(bigEndian(png, 16), 180u);
    EXPECT_EQ(bigEndian(png, 20), 320u);

    const ProcessResult second = shoot(dir.path() + "/b.png");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(fileBytes(dir.path() + "/b.png"), png) << "the same run must give the same picture";
}

TEST(ScreenshotCommand, BadRequestsFailWithAMessageAndNoPicture) {
    TempDir dir;
    const std::string out = dir.path() + "/never.png";
    // A small valid request finds out whether the front end is there, because every case below
    // expects a failure and could not tell the two apart. It writes to its own file and leaves
    // never.png untouched.
    if (runMorphrace(
            {"screenshot", "--assets", mr::test::assetsDir().string(), "--width", "8", "--height", "8", "--out", dir.path() + "/probe.png"},
            "")
            .lacksFrontEnd()) {
        GTEST_SKIP() << "this build has no window front end";
    }
    const std::string script = dir.path() + "/bad.jsonl";
    std::ofstream(script) << "{\"cmd\": \"step\"}\n{\"cmd\": \"click\", \"path\": \"No/Such/Button\"}\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // 1 where the script cannot be read or one of its lines fails, 2 where an option's value
        // is refused.
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"a failing script line", {"--script", script}, 1, "bad.jsonl:2:"},
        {"an unreadable script", {"--script", dir.path() + "/missing.jsonl"}, 1, "--script: cannot read"},
        {"negative seconds", {"--seconds", "-1"}, 2, "--seconds"},
        {"a scene not in the build list", {"--scene", "Nowhere"}, 2, "--scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one output path, so a picture written by an earlier case would also fail
        // the later ones.
        std::vector<std::string> args{"screenshot", "--assets", mr::test::assetsDir().string(), "--out", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = runMorphrace(args, "");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(fileBytes(out).empty()) << "no picture is written for a failed request";
    }
    // Without --out there is no path to look at afterwards, so only the failure and the option's
    // name in the message are checked.
    const ProcessResult noOut = runMorphrace({"screenshot", "--assets", mr::test::assetsDir().string()}, "");
    EXPECT_NE(noOut.status, 0);
    EXPECT_NE(noOut.err.find("--out"), std::string::npos) << noOut.err;
}

}  // namespace
}  // namespace mr::app_test
