/*
 * Loads game records keyed by package id and looks them up. Load reads the file and passes the
 * parsed tree to FromJson, which refuses the whole catalog if one entry is not an object.
 */
#include "backend/promotion/PromotionCatalog.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/json/JsonUtility.h"

namespace backend {

PromotionCatalog PromotionCatalog::FromJson(const engine::Json& tree) {
  if (!tree.is_object()) throw std::invalid_argument("the promotion catalog is not an object of package ids");
  PromotionCatalog catalog;
  for (const auto& [packageId, game] : tree.items()) {
    if (!game.is_object())
      throw std::invalid_argument("the promotion catalog's entry " + packageId + " is not a game record");
    catalog.games_.emplace(packageId, game);
  }
  return catalog;
}

PromotionCatalog PromotionCatalog::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the promotion catalog " + path);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    return FromJson(engine::JsonUtility::Parse(text));
  } catch (const std::exception& error) {
    // Parse and shape errors alike become a runtime_error that names the file.
    throw std::runtime_error(path + ": " + error.what());
  }
}

const engine::Json* PromotionCatalog::Find(const std::string& packageId) const {
  const auto found = games_.find(packageId);
  // The pointer refers to the catalog's own record, so it must not outlive the catalog.
  return found == games_.end() ? nullptr : &found->second;
}

}  // namespace backend
