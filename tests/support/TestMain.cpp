// The main of every test executable: a failed MR_ASSERT throws, so it fails the test that broke
// the rule instead of aborting the whole executable.
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    mr::setAssertHandler(&mr::throwOnAssert);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
