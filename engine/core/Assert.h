#pragma once
// The first of the engine's two tiers of errors: a programmer's mistake (a broken precondition,
// a type registered twice, a reference used after its target is gone) goes through MR_ASSERT to
// one replaceable handler. The default handler prints the failure and aborts; tests install
// throwOnAssert so a failure fails the test that caused it. Bad data and a hook that throws are
// the other tier: logged and recovered from (see HookGuard.h), never asserted.
#include <stdexcept>
#include <string>

namespace mr {

struct AssertInfo {
    const char* expression;
    std::string message;
    const char* file;
    int line;
};

// A handler does not return: it aborts or throws. One that returns anyway is followed by abort.
using AssertHandler = void (*)(const AssertInfo&);

// Installs `handler` (null: the default) and returns the one it replaces.
AssertHandler setAssertHandler(AssertHandler handler);

// What the default handler puts before a failure ("<prefix>: <file>:<line>: ..."), so the product
// the engine runs names itself; "engine" until the app gives its name. `prefix` must outlive every
// assertion (a string literal).
void setAssertPrefix(const char* prefix);

// What throwOnAssert throws. The hook guards let it through: a programmer error is not a
// recoverable one.
class AssertionFailure : public std::logic_error {
public:
    explicit AssertionFailure(const AssertInfo& info);
};

[[noreturn]] void throwOnAssert(const AssertInfo& info);

// `message` is only built when the assertion fails.
[[noreturn]] void assertFailed(const char* expression, std::string message, const char* file, int line);

}  // namespace mr

#define MR_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::mr::assertFailed(#condition, message, __FILE__, __LINE__))
