#pragma once

#include <memory>
#include <vector>

#include "engine/canvas/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Material.h"
#include "race/themes/LevelNewTheme.h"
#include "race/themes/LevelTheme.h"

/// Dresses each race in the next theme of a cycle by changing shared materials (every renderer using one follows)
/// and switching background objects, and picks which of the three background planes (tiled texture, one colour,
/// gradient) is visible. It also holds the arrow pictures of the track's direction arrows.
class ThemeManager : public engine::Behaviour {
  ENGINE_TYPE(ThemeManager)

  static ThemeManager* instance() { return instance_.Get(); }

  // The background materials' colour parameters.
  static constexpr const char* overTopColor = "_OverTopColor";
  static constexpr const char* gradientTopColor = "_GradientTopColor";
  static constexpr const char* gradientBottomColor = "_GradientBottomColor";
  static constexpr const char* belowBottomColor = "_BelowBottomColor";

  engine::ObjectRef<engine::GameObject> bgPlaneTileTexture;
  engine::ObjectRef<engine::GameObject> bgPlaneOneColor;
  engine::ObjectRef<engine::GameObject> bgPlaneGradinet;
  std::vector<LevelTheme> themes;
  /// Position in the cycle; advanced by one by every theme applied.
  int themeIndex = 0;
  std::shared_ptr<engine::Material> sideMaterial;
  std::shared_ptr<engine::Material> groundMaterial;
  std::shared_ptr<engine::Material> bgMaterialTileTexture;
  std::shared_ptr<engine::Material> bgMaterialOneColor;
  std::shared_ptr<engine::Material> bgMaterialGradient;
  std::vector<LevelNewTheme> newThemes;
  std::shared_ptr<engine::Material> newGroundMaterial;
  std::shared_ptr<engine::Material> newSideLineMaterial;
  std::shared_ptr<engine::Material> newCapsuleMaterial;
  std::shared_ptr<engine::Material> newBgMaterialTileTexture;
  std::shared_ptr<engine::Material> newBgMaterialOneColor;
  std::shared_ptr<engine::Material> newBgMaterialGradient;
  int fakeIndex = 0;
  /// The background kind was drawn at random.
  bool randomBG = false;
  std::vector<std::shared_ptr<engine::Sprite>> greenArrows;
  std::vector<std::shared_ptr<engine::Sprite>> blueArrows;
  std::vector<std::shared_ptr<engine::Sprite>> redArrows;
  /// Background objects; at most one is shown.
  std::vector<engine::ObjectRef<engine::GameObject>> backgroundImages;

  void Describe(engine::FieldVisitor& visitor) override;
  /// Becomes `instance()`; clears `randomBG`; refuses (logs) empty theme lists and background indices outside
  /// `backgroundImages`.
  void Awake() override;
  /// Applies the first theme of the tuned form and the tuned background kind.
  void Start() override;
  void OnDestroy() override;

  /// Applies the next texture-based theme; nothing (logged) while `themes` is empty.
  void ChangeTheme();
  /// Applies the next colour-based theme; nothing (logged) while `newThemes` is empty.
  void ChangeNewTheme();
  /// 0 tiled, 1 one colour, 2 gradient, any other value one of the three at random; nothing while the developer
  /// panel keeps a custom background.
  void ChangeBackgroundType(int type);

 private:
  void ShowBackground(int index);
  void ApplyBackground(engine::Material* tile, engine::Material* oneColor, engine::Material* gradient,
                       const std::shared_ptr<engine::Texture2D>& texture, const engine::Color& one,
                       const engine::Color& top, const engine::Color& bottom);
  static void SetPlane(const engine::ObjectRef<engine::GameObject>& plane, bool shown);

  static inline engine::ObjectRef<ThemeManager> instance_;
};
