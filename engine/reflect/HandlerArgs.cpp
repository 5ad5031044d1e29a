/*
 * Checks an optional JSON argument against the one argument kind a handler declares and converts
 * it to the matching C++ value. A missing argument and a JSON null count as the same thing. On
 * failure `out` keeps its old value and `expected` gets a text built around the handler's
 * signature.
 */
#include "engine/reflect/HandlerArgs.h"

#include <climits>
#include <cmath>

namespace mr {

std::string signature(const HandlerInfo& handler) {
    return handler.name + "(" + (handler.arg == ArgKind::None ? std::string() : std::string(toString(handler.arg))) + ")";
}

bool toHandlerArg(const HandlerInfo& handler, const nlohmann::json* arg, HandlerArg& out, std::string& expected) {
    const std::string takes = signature(handler);
    if (handler.arg == ArgKind::None) {
        if (arg && !arg->is_null()) {
            expected = "no argument for " + takes + ", got " + describeJson(*arg);
            return false;
        }
        out = std::monostate{};
        return true;
    }
    if (!arg || arg->is_null()) {
        expected = "an argument for " + takes;
        return false;
    }
    bool ok = false;
    switch (handler.arg) {
    case ArgKind::Int: {
        std::int64_t v = 0;
        // The int limits go in as the accepted range, so the cast below cannot lose bits.
        ok = reflect_detail::readInt(*arg, INT_MIN, INT_MAX, v);
        if (ok) out = static_cast<int>(v);
        break;
    }
    case ArgKind::Float: {
        double d = 0;
        // 1e39 fits a double but fails this bound, so it is refused before the cast to float could
        // overflow.
        ok = reflect_detail::readFloat(*arg, d) && std::fabs(d) <= 3.4028234663852886e38;
        if (ok) out = static_cast<float>(d);
        break;
    }
    case ArgKind::Bool:
        ok = arg->is_boolean();
        if (ok) out = arg->get<bool>();
        break;
    case ArgKind::String:
        ok = arg->is_string();
        if (ok) out = arg->get<std::string>();
        break;
    case ArgKind::None: break;
    }
    if (!ok) expected = "an argument of type " + std::string(toString(handler.arg)) + " for " + takes + ", got " + describeJson(*arg);
    return ok;
}

}  // namespace mr
