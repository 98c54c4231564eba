#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/XmlDocument.h"

namespace engine {

class Template;

/// How `Resources` loads one kind of asset: `kind` keys the cache (kinds share nothing, so "Logo" can be both a
/// texture and a text), `Accepts` picks the files by extension, `Load` reads one file and returns null when the file
/// is not of this kind (a template asked for as a config) or throws AssetError when it is broken. Specialise it to
/// add an asset class; the primary template serves data assets (`ScriptableObject` subclasses).
template <class T>
struct AssetLoader {
  static_assert(std::is_base_of_v<ScriptableObject, T>, "no AssetLoader for this asset class");
  static constexpr std::string_view kind = "data";
  static bool Accepts(const std::filesystem::path& file);
  static std::shared_ptr<Asset> Load(const AssetSource& source);
};

/// The loaders of the built-in kinds, in AssetLoaders.cpp.
namespace loaders {
bool IsJson(const std::filesystem::path& file);
bool IsText(const std::filesystem::path& file);
bool IsImage(const std::filesystem::path& file);
bool IsXml(const std::filesystem::path& file);
std::shared_ptr<Asset> LoadData(const AssetSource& source);
std::shared_ptr<Asset> LoadText(const AssetSource& source);
std::shared_ptr<Asset> LoadTexture(const AssetSource& source);
std::shared_ptr<Asset> LoadXml(const AssetSource& source);
std::shared_ptr<Asset> LoadTemplate(const AssetSource& source);
}  // namespace loaders

template <class T>
bool AssetLoader<T>::Accepts(const std::filesystem::path& file) {
  return loaders::IsJson(file);
}
template <class T>
std::shared_ptr<Asset> AssetLoader<T>::Load(const AssetSource& source) {
  return loaders::LoadData(source);
}

template <>
struct AssetLoader<TextAsset> {
  static constexpr std::string_view kind = "text";
  static bool Accepts(const std::filesystem::path& file) { return loaders::IsText(file); }
  static std::shared_ptr<Asset> Load(const AssetSource& source) { return loaders::LoadText(source); }
};

template <>
struct AssetLoader<Texture2D> {
  static constexpr std::string_view kind = "texture";
  static bool Accepts(const std::filesystem::path& file) { return loaders::IsImage(file); }
  static std::shared_ptr<Asset> Load(const AssetSource& source) { return loaders::LoadTexture(source); }
};

template <>
struct AssetLoader<XmlDocument> {
  static constexpr std::string_view kind = "xml";
  static bool Accepts(const std::filesystem::path& file) { return loaders::IsXml(file); }
  static std::shared_ptr<Asset> Load(const AssetSource& source) { return loaders::LoadXml(source); }
};

template <>
struct AssetLoader<Template> {
  static constexpr std::string_view kind = "template";
  static bool Accepts(const std::filesystem::path& file) { return loaders::IsJson(file); }
  static std::shared_ptr<Asset> Load(const AssetSource& source) { return loaders::LoadTemplate(source); }
};

}  // namespace engine
