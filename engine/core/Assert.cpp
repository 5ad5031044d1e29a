#include "engine/core/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace mr {
namespace {

std::string describe(const AssertInfo& info) {
    return std::string(info.file) + ":" + std::to_string(info.line) + ": assertion '" + info.expression +
           "' failed: " + info.message;
}

// Any thread may assert, so the prefix is swapped and read atomically too.
std::atomic<const char*> currentPrefix{"engine"};

void abortOnAssert(const AssertInfo& info) {
    std::fprintf(stderr, "%s: %s\n", currentPrefix.load(), describe(info).c_str());
    std::fflush(stderr);
    std::abort();
}

// Any thread may assert, so the handler is swapped and read atomically.
std::atomic<AssertHandler> currentHandler{&abortOnAssert};

}  // namespace

// Storing the default in place of null means assertFailed() can call the loaded pointer unchecked.
AssertHandler setAssertHandler(AssertHandler handler) { return currentHandler.exchange(handler ? handler : &abortOnAssert); }

void setAssertPrefix(const char* prefix) { currentPrefix.store(prefix ? prefix : "engine"); }

AssertionFailure::AssertionFailure(const AssertInfo& info) : std::logic_error(describe(info)) {}

void throwOnAssert(const AssertInfo& info) { throw AssertionFailure(info); }

void assertFailed(const char* expression, std::string message, const char* file, int line) {
    const AssertInfo info{expression, std::move(message), file, line};
    currentHandler.load()(info);
    // Keeps the noreturn promise if the handler returns.
    std::abort();
}

}  // namespace mr
