#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

class FontAsset;
class FontLibrary;
class FontMaterial;
class GlyphAtlas;
class RichText;
class UiBatch;
struct TextLayoutResult;

/// What a laid-out text is drawn with.
struct TextStyle {
  const FontAsset* font = nullptr;
  float fontSize = 14.0f;
  /// The colour of characters outside colour tags; alpha multiplied in.
  Color color = Color::white;
  /// Face tint, outline and underlay; null for a plain face.
  const FontMaterial* material = nullptr;
};

/// Turns a text's placed characters into glyph quads: underlays first, then outlines, then faces, so neighbouring
/// characters never cover each other's face.
class TextQuads {
 public:
  TextQuads(FontLibrary& library, GlyphAtlas& atlas) : library_(library), atlas_(atlas) {}

  /// Adds the glyphs of `layout`, whose boxes are in a local space that `toWorld` maps to world space, rendered at
  /// `pixelSize` pixels per em (the size the text covers on screen). Returns the number of glyph quads added.
  int Emit(const RichText& text, const TextLayoutResult& layout, const TextStyle& style, const Matrix4x4& toWorld,
           int pixelSize, UiBatch& batch);

 private:
  FontLibrary& library_;
  GlyphAtlas& atlas_;
};

}  // namespace engine
