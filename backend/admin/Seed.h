#pragma once

#include <filesystem>
#include <string_view>

#include "backend/store/Store.h"
#include "engine/json/Json.h"

namespace backend {

/// Writes a seed into the store: {"titleData": {key: text or JSON value}, "catalogues": {catalogue: {item id:
/// JSON}}, "liveVersions": {bundle id: version text}}. Values already stored under the same keys are replaced;
/// others are kept. Throws `std::runtime_error` naming the member that has the wrong shape, before writing anything.
void ApplySeed(Store& store, const engine::Json& seed);

/// Reads a seed file (strict JSON: one object, limited nesting, no member twice) and applies it. Throws
/// `std::runtime_error` naming the file when it cannot be read or has the wrong shape.
void ApplySeedFile(Store& store, const std::filesystem::path& file);

}  // namespace backend
