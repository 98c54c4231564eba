#pragma once

#include <cstddef>
#include <string_view>

#include "engine/json/Json.h"

namespace backend {

/// The deepest nesting of arrays and objects a request body may have.
inline constexpr std::size_t kMaxRequestNesting = 32;

/// Reads a request body: one JSON object (an empty body reads as {}), nested at most `kMaxRequestNesting` deep, no
/// member named twice in one object. Throws `ServiceError` with `InvalidRequestBody` and the reason otherwise.
engine::Json ParseRequestBody(std::string_view body);

}  // namespace backend
