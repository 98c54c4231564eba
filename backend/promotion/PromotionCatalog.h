#pragma once

#include <map>
#include <string>

#include "engine/json/Json.h"

namespace backend {

/// The cross-promotion data the backend serves: for each app's package id, its game record (its own id, title and
/// store link, and its "Adverts": the games it promotes, each with its logo and video addresses and the video's
/// SHA-1). Read from a JSON file that maps package ids to game records; the records are served as they stand.
class PromotionCatalog {
 public:
  /// The catalog of `tree`; throws std::invalid_argument when it is not an object of objects.
  static PromotionCatalog FromJson(const engine::Json& tree);
  /// The catalog of the JSON file at `path`; throws std::runtime_error when it cannot be read or parsed.
  static PromotionCatalog Load(const std::string& path);

  /// The game record of `packageId`; null when the catalog has none.
  const engine::Json* Find(const std::string& packageId) const;
  std::size_t Size() const { return games_.size(); }

 private:
  std::map<std::string, engine::Json> games_;
};

}  // namespace backend
