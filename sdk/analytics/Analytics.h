#pragma once
// The analytics client: events with a name and at most one text parameter.
#include <string>

namespace mr::sdk {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void logEvent(const std::string& name) = 0;
    virtual void logEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) = 0;
};

}  // namespace mr::sdk
