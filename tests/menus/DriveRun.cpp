/*
 * Collects numbered JSON requests, sends them to one child process as one line each, and looks up
 * its replies by number.
 */
#include "tests/menus/DriveRun.h"

#include <gtest/gtest.h>

namespace mr::menus::test {

int DriveRun::request(nlohmann::json r) {
    const int n = static_cast<int>(requests_.size()) + 1;
    r["id"] = n;
    requests_.push_back(std::move(r));
    return n;
}

bool DriveRun::run(const std::string& dataDir) {
    std::string input;
    for (const auto& r : requests_) input += r.dump() + "\n";
    const ProcessOutput p = runMorphrace({"drive", "--data-dir", dataDir}, input);
    err_ = p.err;
    replies_ = p.replies();
    return p.exitedZero();
}

// n must come from request(), as n - 1 indexes requests_ unchecked. A reply without an id counts
// as 0 and matches nothing, since numbers start at 1.
nlohmann::json DriveRun::result(int n) const {
    for (const auto& r : replies_) {
        if (r.is_object() && r.value("id", 0) == n) {
            EXPECT_TRUE(r.value("ok", false)) << requests_[static_cast<std::size_t>(n - 1)].dump() << " -> " << r.dump();
            return r.contains("result") ? r.at("result") : nlohmann::json();
        }
    }
    ADD_FAILURE() << "no reply to " << requests_[static_cast<std::size_t>(n - 1)].dump();
    return nullptr;
}

}  // namespace mr::menus::test
