/*
 * Recognises font files by their extension and wraps one in a FontAsset that keeps only name and
 * path, without opening the file.
 */
#include "engine/canvas/FontAsset.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool AssetLoader<FontAsset>::Accepts(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  // Lower-cased so that "A.TTF" matches; tolower needs the unsigned char, because a negative char
  // is undefined for it.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".ttf" || extension == ".otf" || extension == ".ttc";
}

std::shared_ptr<Asset> AssetLoader<FontAsset>::Load(const AssetSource& source) {
  return std::make_shared<FontAsset>(source.name, source.file);
}

}  // namespace engine
