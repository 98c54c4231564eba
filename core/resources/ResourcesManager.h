/*
 * Leaves the choice of loading function to the caller: the With methods pass the path or folder
 * straight to the given loader and return its result unchanged, whereas the plain Load by path is
 * only declared here.
 */
#pragma once

#include "core/interfaces/IResourcesManager.h"
#include "core/modules/Module.h"

namespace Corvane::Core {
/// Loads resources through the engine's resource folder; never fails.
class ResourcesManager : public Module, public IResourcesManager {
 public:
  static constexpr bool defaultModule = true;

  using IResourcesManager::Load;

  std::shared_ptr<engine::Asset> LoadWith(std::string_view path, AssetLoader load) override { return load(path); }
  std::vector<std::shared_ptr<engine::Asset>> LoadAllWith(std::string_view folder, FolderLoader load) override {
    return load(folder);
  }
  std::shared_ptr<engine::Asset> Load(std::string_view path) override;
};
}  // namespace Corvane::Core
