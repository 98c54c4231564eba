#pragma once

#include <nlohmann/json.hpp>

namespace engine {

/// The JSON tree used by records, configs and templates. Objects keep their members in insertion order, so a record
/// written field by field reads back in declaration order.
using Json = nlohmann::ordered_json;

}  // namespace engine
