#pragma once
// How the layer's log lines print values: booleans as "True" / "False", numbers in their
// shortest decimal form (the fewest digits that read back as the same value: 7, 7.5, 0.1).
#include <cstdint>
#include <string>

namespace mr::services {

std::string boolText(bool value);
std::string shortestDecimal(double value);
std::string shortestDecimal(float value);

}  // namespace mr::services
