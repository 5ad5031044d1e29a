// Every driver example in docs/automation.md runs as written and every reply is ok; the whole
// monetisation test there stores the events it says.
#include "tests/app/DriveProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace mr::app_test {
namespace {

using nlohmann::json;

// Collects the text of the sh blocks that mention "morphrace drive", in document order. A fence
// must be the whole line, so "```sh" with a trailing space opens nothing, and a block still open
// at the end of the file is dropped. A file that can't be opened gives an empty list, which the
// count check in the test turns into a failure.
std::vector<std::string> driverExamples() {
    std::ifstream in(std::string(MORPHRACE_SOURCE_DIR) + "/docs/automation.md");
    std::vector<std::string> blocks;
    std::string line;
    std::string block;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line == "```sh") {
            inside = true;
            block.clear();
        } else if (inside && line == "```") {
            inside = false;
            if (block.find("morphrace drive") != std::string::npos) blocks.push_back(block);
        } else if (inside) {
            block += line + "\n";
        }
    }
    return blocks;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that itself contains the
    // searched text is not replaced again. The searched text must not be empty: an empty one
    // matches at every position and the loop would not end.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

TEST(AutomationDocs, EveryDriverExampleRunsAsWritten) {
    const auto examples = driverExamples();
    ASSERT_GE(examples.size(), 3u) << "the docs lost their examples";
    bool monetisationSeen = false;
    for (const std::string& example : examples) {
        // A fresh data folder for each example keeps stored events and the launch count of one
        // from reaching the next; the check for launch 1 below depends on it.
        TempDir data;
        const std::string script = replaced(replaced(example, "build/bin/morphrace", MORPHRACE_EXE), "/tmp/run1", data.path());
        // Without pipefail bash reports the status of the last command in a pipe, and a failure
        // earlier in the pipe would pass as 0.
        const ProcessResult r = test::runProgram("/bin/bash", {"-c", "set -o pipefail\n" + script}, "");
        ASSERT_EQ(r.status, 0) << example << r.err;
        const auto replies = r.replies();
        ASSERT_FALSE(replies.empty()) << example;
        for (const json& reply : replies) EXPECT_TRUE(reply.value("ok", false)) << reply.dump() << "\nin\n" << example;
        if (example.find("\"fill\":\"none\"") == std::string::npos) continue;
        monetisationSeen = true;
        std::vector<json> shows;
        json state;
        json events;
        for (const json& reply : replies) {
            const json& result = reply["result"];
            // Replies are told apart by the shape of their result. Booleans are kept in order,
            // while the interstitial state and the event list are overwritten, so the last of each
            // is what gets checked.
            if (result.is_boolean()) shows.push_back(result);
            if (result.is_object() && result.contains("interstitial")) state = result["interstitial"];
            if (result.is_object() && result.contains("events")) events = result["events"];
        }
        EXPECT_EQ(shows, (std::vector<json>{false, false, true}));
        EXPECT_EQ(state["loads"], 3);
        EXPECT_EQ(state["closes"], 1);
        std::vector<std::string> names;
        for (const json& e : events) {
            names.push_back(e["name"]);
            EXPECT_EQ(e["scene"], "Menu");
            EXPECT_EQ(e["launch"], 1);
            EXPECT_EQ(e["install"].get<std::string>().size(), 36u);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"InterestitialShown", "D0_Inter_Imp"}));
    }
    EXPECT_TRUE(monetisationSeen) << "the docs show a whole monetisation test";
}

}  // namespace
}  // namespace mr::app_test
