#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetJson.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/Texture2D.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

/// How a material shades its surface.
enum class MaterialShader {
  /// Colour × texture, lit by the scene's directional light.
  Lit = 0,
  /// Colour × texture as it is (backgrounds, signs).
  Unlit = 1,
  /// Unlit, blending the named colours over the texture's v: `_GradientBottomColor` at 0 to `_GradientTopColor` at 1,
  /// `_BelowBottomColor` below and `_OverTopColor` above.
  VerticalGradient = 2,
};

/// A named colour parameter of a material ("_GradientTopColor").
struct MaterialColor {
  std::string name;
  Color value = Color::white;

  ENGINE_RECORD(MaterialColor, name, value)
};

/// The look of a surface: a colour, an optional texture and named colour parameters. Renderers share materials, so
/// changing one changes every renderer that uses it (themes recolour whole tracks that way); a renderer's own
/// instance comes from `MeshRenderer::GetMaterial`. Authored as a data asset ("$type": "Material").
class Material : public ScriptableObject {
 public:
  Material() = default;
  explicit Material(const Color& mainColor, MaterialShader shading = MaterialShader::Lit)
      : shader(shading), color(mainColor) {}
  /// An independent copy (same values, same texture), named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

  MaterialShader shader = MaterialShader::Lit;
  /// The main colour; "_Color" names it too.
  Color color = Color::white;
  /// Null draws the colour alone.
  std::shared_ptr<Texture2D> mainTexture;
  /// Texture coordinates are scaled, then offset: a scale of (4, 4) tiles the texture four times.
  Vector2 mainTextureScale{1.0f, 1.0f};
  Vector2 mainTextureOffset;
  /// When false the colour's alpha is ignored and the surface hides what is behind it.
  bool transparent = false;
  std::vector<MaterialColor> colors;

  /// "_Color" reads the main colour; other names their parameter, or none.
  std::optional<Color> FindColor(std::string_view name) const;
  /// As FindColor, black for an unknown name.
  Color GetColor(std::string_view name) const;
  /// "_Color" sets the main colour; other names set (or add) their parameter.
  void SetColor(std::string_view name, const Color& value);
  bool HasColor(std::string_view name) const { return FindColor(name).has_value(); }

  ENGINE_RECORD(Material, shader, color, mainTexture, mainTextureScale, mainTextureOffset, transparent, colors)
};

}  // namespace engine
