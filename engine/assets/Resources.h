#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetSource.h"

namespace engine {

/// The assets folder, addressed by resource path: a path from the root without the file's extension
/// ("Configs/BootConfig", "Windows/PopUpWindow"). One instance per path and kind stays loaded while anything holds
/// it, and until `UnloadUnusedAssets`. Paths are '/'-separated and relative; "..", "." and empty segments are refused.
/// Main thread only.
///
/// Kinds: `TextAsset` (any text file), `Texture2D` (PNG, JPEG, TGA, BMP), `XmlDocument`, `Template` (a JSON file whose
/// "$type" is "Template") and data assets (a JSON file whose "$type" names a registered `ScriptableObject` class).
class Resources {
 public:
  /// How many assets may be loading inside one another (a template using a template that uses another...).
  static constexpr std::size_t maxNestedLoads = 64;

  /// The folder resource paths start from. By default $LEAPRUN_ASSETS_DIR, else the source tree's assets folder.
  /// Changing it unloads everything cached.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  /// The asset of class T at `path`: null when no file of that kind is there or it holds another class (silently),
  /// or when it is broken (the error, naming the file and the JSON field, is logged).
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    try {
      return LoadChecked<T>(path);
    } catch (const AssetError& error) {
      if (error.GetReason() != AssetError::Reason::Missing && error.GetReason() != AssetError::Reason::WrongClass) {
        ReportError(error);
      }
      return nullptr;
    }
  }

  /// As `Load`, but every failure throws AssetError, a missing file and another class included.
  template <class T>
  static std::shared_ptr<T> LoadChecked(std::string_view path) {
    std::shared_ptr<Asset> asset =
        LoadAsset(AssetLoader<T>::kind, path, &AssetLoader<T>::Accepts, &AssetLoader<T>::Load);
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) {
      throw AssetError(std::string(path), "", "'" + std::string(path) + "' holds an asset of another class",
                       AssetError::Reason::WrongClass);
    }
    return typed;
  }

  /// Every asset of class T in `folder` and below ("" is the whole root), in lexicographic order of their resource
  /// paths. Files of another class are skipped; broken ones are logged and skipped.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> assets;
    for (const std::string& path : List(folder, &AssetLoader<T>::Accepts)) {
      if (auto asset = Load<T>(path)) assets.push_back(std::move(asset));
    }
    return assets;
  }

  /// The resource paths of the files in `folder` and below that `accepts` takes, sorted, each once.
  static std::vector<std::string> List(std::string_view folder, bool (*accepts)(const std::filesystem::path&));

  /// The file `path` names for a kind (the first in lexicographic order when several extensions match), or none.
  static std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                       bool (*accepts)(const std::filesystem::path&));

  /// Drops every cached asset that nothing else holds: no handle outside the cache, no asset that depends on it, and
  /// (for templates) no reference from a live object of the scene.
  static void UnloadUnusedAssets();

  /// Forgets every cached asset and restores the default root.
  static void ResetForTests();

 private:
  using Accepts = bool (*)(const std::filesystem::path&);
  using Loader = std::shared_ptr<Asset> (*)(const AssetSource&);
  static std::shared_ptr<Asset> LoadAsset(std::string_view kind, std::string_view path, Accepts accepts, Loader load);
  static void ReportError(const AssetError& error);
};

}  // namespace engine
