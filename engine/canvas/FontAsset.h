#pragma once

#include <memory>
#include <string>

namespace engine {

/// A font as texts reference it: a name and the font file the renderer's shaper opens. Screens swap fonts per
/// language by assigning another asset; the headless shaper ignores the file.
class FontAsset {
 public:
  FontAsset(std::string name, std::string filePath) : name_(std::move(name)), filePath_(std::move(filePath)) {}

  const std::string& Name() const { return name_; }
  /// Path of the font file (TrueType or OpenType); empty for a font that only the headless shaper knows.
  const std::string& FilePath() const { return filePath_; }

 private:
  std::string name_;
  std::string filePath_;
};

/// A look of one font (outline, underlay) as texts reference it. The renderer draws the look; the model only keeps
/// which material a text uses, so screens can swap a font and keep the matching look.
class FontMaterial {
 public:
  FontMaterial(std::string name, std::shared_ptr<const FontAsset> font) : name_(std::move(name)), font_(std::move(font)) {}

  const std::string& Name() const { return name_; }
  const std::shared_ptr<const FontAsset>& Font() const { return font_; }

 private:
  std::string name_;
  std::shared_ptr<const FontAsset> font_;
};

}  // namespace engine
