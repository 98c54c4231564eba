#pragma once

#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/modules/ModuleAttributes.h"
#include "core/promises/IPromise.h"
#include "core/promises/Promise.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Asset;
}

namespace Corvane::Core {
/// Loading of editor-authored resources by path (relative to the resource root, without extension). Never
/// fails: a missing resource is none, an empty folder an empty list. The typed forms are templates over the
/// type-erased loaders below, which the module implements; `Loader<T>` is how each asset class is loaded.
class IResourcesManager : public virtual IModule {
 public:
  static constexpr std::string_view moduleGroup = ModuleGroups::Core;

  /// Loads one asset of a fixed class at a path, or null.
  using AssetLoader = std::shared_ptr<engine::Asset> (*)(std::string_view path);
  /// Loads every asset of a fixed class under a folder, in the engine's order.
  using FolderLoader = std::vector<std::shared_ptr<engine::Asset>> (*)(std::string_view folder);

  /// The asset `load` gives for the path, or null.
  virtual std::shared_ptr<engine::Asset> LoadWith(std::string_view path, AssetLoader load) = 0;
  /// Every asset `load` gives for the folder.
  virtual std::vector<std::shared_ptr<engine::Asset>> LoadAllWith(std::string_view folder, FolderLoader load) = 0;
  /// The resource at the path, whatever its class (a data asset, a template, a texture, an XML document or a
  /// text, tried in that order), or null.
  virtual std::shared_ptr<engine::Asset> Load(std::string_view path) = 0;

  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadWith(path, &LoadOne<T>));
  }

  /// Replaces the list's content with every T under the folder.
  template <class T>
  void LoadAll(std::string_view folder, std::vector<std::shared_ptr<T>>& values) {
    values.clear();
    for (auto& asset : LoadAllWith(folder, &LoadFolder<T>)) {
      if (auto typed = std::dynamic_pointer_cast<T>(asset)) values.push_back(std::move(typed));
    }
  }

  /// As LoadAll, into a list of base resources.
  template <class T>
  void LoadAll(std::string_view folder, std::vector<std::shared_ptr<engine::Asset>>& values) {
    values = LoadAllWith(folder, &LoadFolder<T>);
  }

  template <class T>
  bool Exists(std::string_view path) {
    return Load<T>(path) != nullptr;
  }

  /// A promise resolved at once with `Load<T>(path)`, null included; it never rejects.
  template <class T>
  Ref<IPromise<std::shared_ptr<T>>> LoadAsync(std::string_view path) {
    return Promise<std::shared_ptr<T>>::Resolved(Load<T>(path));
  }

  /// A promise resolved at once with every T under the folder.
  template <class T>
  Ref<IPromise<std::vector<std::shared_ptr<T>>>> LoadAllAsync(std::string_view folder) {
    std::vector<std::shared_ptr<T>> values;
    LoadAll<T>(folder, values);
    return Promise<std::vector<std::shared_ptr<T>>>::Resolved(std::move(values));
  }

 private:
  template <class T>
  static std::shared_ptr<engine::Asset> LoadOne(std::string_view path);
  template <class T>
  static std::vector<std::shared_ptr<engine::Asset>> LoadFolder(std::string_view folder);
};
}  // namespace Corvane::Core

#include "engine/assets/Resources.h"

namespace Corvane::Core {
template <class T>
std::shared_ptr<engine::Asset> IResourcesManager::LoadOne(std::string_view path) {
  return engine::Resources::Load<T>(path);
}

template <class T>
std::vector<std::shared_ptr<engine::Asset>> IResourcesManager::LoadFolder(std::string_view folder) {
  std::vector<std::shared_ptr<engine::Asset>> assets;
  for (auto& asset : engine::Resources::LoadAll<T>(folder)) assets.push_back(std::move(asset));
  return assets;
}
}  // namespace Corvane::Core
