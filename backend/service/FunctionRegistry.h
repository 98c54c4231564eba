#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace backend {

class Store;

/// What a server function sees of its call: the calling player (always the session's), the store and the server's
/// clock.
struct FunctionContext {
  const std::string& playerId;
  Store& store;
  std::int64_t nowMillis;
};

/// Thrown by a server function to fail with a message; the caller sees the error name "JavascriptException". Any
/// other exception a function throws is reported the same way.
class FunctionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A server function: its parameter (null when the call sent none) in, its result out (null for no result).
using ServerFunction = std::function<engine::Json(FunctionContext& context, const engine::Json& parameter)>;

/// The server functions by name. Filled before the service starts serving and read-only afterwards; each game
/// feature adds its own functions here.
class FunctionRegistry {
 public:
  /// Adds or replaces the function `name`.
  void Add(std::string name, ServerFunction function) { functions_[std::move(name)] = std::move(function); }

  /// The function `name`, or null.
  const ServerFunction* Find(const std::string& name) const {
    auto found = functions_.find(name);
    return found == functions_.end() ? nullptr : &found->second;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, function] : functions_) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, ServerFunction> functions_;
};

}  // namespace backend
