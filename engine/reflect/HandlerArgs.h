#pragma once
// Turns a JSON argument into the argument a handler takes, for scene bindings and the driver.
#include "engine/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <string>

namespace mr {

// `arg` is null when none was given. False, with `expected` saying what the handler takes, if
// the argument is missing, superfluous or of the wrong type.
bool toHandlerArg(const HandlerInfo& handler, const nlohmann::json* arg, HandlerArg& out, std::string& expected);

// "PlaybtnPressed()", "levelBtnPressed(int)".
std::string signature(const HandlerInfo& handler);

}  // namespace mr
