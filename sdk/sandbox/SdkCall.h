#pragma once
// One call the app made into a sandboxed SDK, as the sandbox notes it: what was asked
// ("consent.update", "remote.fetch(43200)", "native.QualityControl.start"...) and in which frame.
#include <cstdint>
#include <string>

namespace mr::sdk {

struct SdkCall {
    std::string what;
    std::int64_t frame = 0;
};

}  // namespace mr::sdk
