/*
 * Loads initial backend data from JSON into the store. A file is read and parsed, then handed to
 * the function that takes parsed JSON, which checks the shape of the sections first and writes
 * title data, catalogue items and live versions afterwards. Errors on the file path are rethrown
 * with the file's name in front.
 */
#include "backend/admin/Seed.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "backend/service/RequestJson.h"
#include "backend/service/ServiceError.h"

namespace backend {
namespace {

const engine::Json& Section(const engine::Json& seed, const char* name) {
  // Static, because a reference to it is returned: a missing section then reads as an object with
  // no members, and the loops over it do nothing.
  static const engine::Json empty = engine::Json::object();
  auto found = seed.find(name);
  if (found == seed.end()) return empty;
  if (!found->is_object()) throw std::runtime_error(std::string("seed: \"") + name + "\" must be an object");
  return *found;
}

// Text is stored without its JSON quotes, so the string "5" and the number 5 both end up as 5.
std::string AsText(const engine::Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

void ApplySeed(Store& store, const engine::Json& seed) {
  if (!seed.is_object()) throw std::runtime_error("seed: the root must be an object");
  // An unknown name is an error, so a misspelt section is not silently skipped.
  for (const auto& [name, value] : seed.items()) {
    if (name != "titleData" && name != "catalogues" && name != "liveVersions") {
      throw std::runtime_error("seed: unknown member \"" + name + "\"");
    }
  }
  const engine::Json& titleData = Section(seed, "titleData");
  const engine::Json& catalogues = Section(seed, "catalogues");
  const engine::Json& versions = Section(seed, "liveVersions");
  // These checks stay ahead of the first store call, so a wrong shape leaves the store untouched.
  for (const auto& [catalogue, items] : catalogues.items()) {
    if (!items.is_object()) throw std::runtime_error("seed: catalogue \"" + catalogue + "\" must be an object");
  }
  for (const auto& [bundle, version] : versions.items()) {
    if (!version.is_string()) throw std::runtime_error("seed: the live version of \"" + bundle + "\" must be text");
  }
  for (const auto& [key, value] : titleData.items()) store.SetTitleData(key, AsText(value));
  for (const auto& [catalogue, items] : catalogues.items()) {
    for (const auto& [itemId, item] : items.items()) store.SetCatalogueItem(catalogue, itemId, item.dump());
  }
  for (const auto& [bundle, version] : versions.items()) store.SetLiveVersion(bundle, version.get<std::string>());
}

void ApplySeedFile(Store& store, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("seed: cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  engine::Json seed;
  try {
    seed = ParseRequestBody(text.str());
  } catch (const ServiceError& error) {
    throw std::runtime_error("seed " + file.string() + ": " + error.what());
  }
  try {
    ApplySeed(store, seed);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(file.string() + ": " + error.what());
  }
}

}  // namespace backend
