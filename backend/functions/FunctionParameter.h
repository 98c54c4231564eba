#pragma once

#include <cstdint>
#include <string>

#include "engine/json/Json.h"

namespace backend {

/// The argument object of a server function. Clients send either the object itself or its JSON text; anything
/// else fails the function (`FunctionError`) naming `function`.
engine::Json ParameterObject(const engine::Json& parameter, const std::string& function);

/// The text field `key` of `object`; `FunctionError` when it is missing or not text.
std::string TextField(const engine::Json& object, const char* key, const std::string& function);
/// The whole-number field `key` of `object`; `FunctionError` when it is missing or not a whole number.
std::int64_t IntegerField(const engine::Json& object, const char* key, const std::string& function);
/// The true-or-false field `key` of `object`; `FunctionError` when it is missing or not a boolean.
bool BoolField(const engine::Json& object, const char* key, const std::string& function);

}  // namespace backend
