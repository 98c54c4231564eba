#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

/// A font as texts reference it: a name and the font file the renderer's shaper opens. Screens swap fonts per
/// language by assigning another asset; the headless shaper ignores the file. Loaded from a .ttf or .otf file under
/// the assets folder.
class FontAsset : public Asset {
 public:
  FontAsset(std::string name, std::filesystem::path file) : file_(std::move(file)) { SetName(std::move(name)); }

  /// The font file (TrueType or OpenType); empty for a font that only the headless shaper knows.
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

template <>
struct AssetLoader<FontAsset> {
  static constexpr std::string_view kind = "font";
  static bool Accepts(const std::filesystem::path& file);
  static std::shared_ptr<Asset> Load(const AssetSource& source);
};

}  // namespace engine
