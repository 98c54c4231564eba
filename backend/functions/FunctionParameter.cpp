/*
 * Checks and extracts the arguments of server functions. A function first turns its parameter into
 * an object, then reads fields by name; a wrong shape raises an error that names the function and,
 * for a field, its key.
 */
#include "backend/functions/FunctionParameter.h"

#include <cstdint>

#include "backend/service/FunctionRegistry.h"

namespace backend {
namespace {

const engine::Json& Field(const engine::Json& object, const char* key, const std::string& function) {
  const auto found = object.find(key);
  if (found == object.end()) throw FunctionError(function + " needs \"" + key + "\"");
  return *found;
}

}  // namespace

engine::Json ParameterObject(const engine::Json& parameter, const std::string& function) {
  engine::Json body = parameter;
  // Parsing without exceptions yields a discarded value for malformed text. That is no object, so
  // the check below reports it too.
  if (parameter.is_string()) body = engine::Json::parse(parameter.get<std::string>(), nullptr, false);
  if (!body.is_object()) throw FunctionError(function + " needs an object of arguments");
  return body;
}

std::string TextField(const engine::Json& object, const char* key, const std::string& function) {
  const engine::Json& value = Field(object, key, function);
  if (!value.is_string()) throw FunctionError(function + ": \"" + key + "\" must be text");
  return value.get<std::string>();
}

std::int64_t IntegerField(const engine::Json& object, const char* key, const std::string& function) {
  const engine::Json& value = Field(object, key, function);
  // 9223372036854775808 counts as an integer in the JSON library but would turn negative in the
  // signed result. Fractional types such as 2.0 are refused too.
  const bool tooLarge = value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX;
  if (!value.is_number_integer() || tooLarge) {
    throw FunctionError(function + ": \"" + key + "\" must be a whole number");
  }
  return value.get<std::int64_t>();
}

bool BoolField(const engine::Json& object, const char* key, const std::string& function) {
  const engine::Json& value = Field(object, key, function);
  if (!value.is_boolean()) throw FunctionError(function + ": \"" + key + "\" must be true or false");
  return value.get<bool>();
}

}  // namespace backend
