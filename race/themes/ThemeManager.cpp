/*
 * Applies level themes to shared materials and decides which background objects and planes are
 * visible. A tuning flag selects between the texture-based and the colour-based themes; both paths
 * pick a theme by themeIndex, fill their own materials, show the theme's background object and
 * advance the index. The background type is a separate choice that switches between three planes
 * and can replace the theme's background object, so the order of the two steps matters.
 */
#include "race/themes/ThemeManager.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/diagnostics/Log.h"
#include "engine/random/Random.h"
#include "race/devpanel/SettingsManager.h"
#include "race/tuning/FirebaseController.h"

using engine::Log;

void ThemeManager::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("bgPlaneTileTexture", bgPlaneTileTexture);
  visitor.Field("bgPlaneOneColor", bgPlaneOneColor);
  visitor.Field("bgPlaneGradinet", bgPlaneGradinet);
  visitor.Field("themes", themes);
  visitor.Field("themeIndex", themeIndex);
  visitor.Field("sideMaterial", sideMaterial);
  visitor.Field("groundMaterial", groundMaterial);
  visitor.Field("bgMaterialTileTexture", bgMaterialTileTexture);
  visitor.Field("bgMaterialOneColor", bgMaterialOneColor);
  visitor.Field("bgMaterialGradient", bgMaterialGradient);
  visitor.Field("newThemes", newThemes);
  visitor.Field("newGroundMaterial", newGroundMaterial);
  visitor.Field("newSideLineMaterial", newSideLineMaterial);
  visitor.Field("newCapsuleMaterial", newCapsuleMaterial);
  visitor.Field("newBgMaterialTileTexture", newBgMaterialTileTexture);
  visitor.Field("newBgMaterialOneColor", newBgMaterialOneColor);
  visitor.Field("newBgMaterialGradient", newBgMaterialGradient);
  visitor.Field("greenArrows", greenArrows);
  visitor.Field("blueArrows", blueArrows);
  visitor.Field("redArrows", redArrows);
  visitor.Field("backgroundImages", backgroundImages);
}

void ThemeManager::Awake() {
  instance_ = this;
  randomBG = false;
  // Only the theme list selected by the tuning flag has to be filled; an empty list of the other
  // kind is not reported.
  if (FirebaseController::NewTheme ? newThemes.empty() : themes.empty()) {
    Log::Error("ThemeManager has no {} themes; races keep their look", FirebaseController::NewTheme ? "new" : "old");
  }
  const int backgrounds = static_cast<int>(backgroundImages.size());
  // This check only reports. ShowBackground tests the range again, and an index outside it leaves
  // the whole list hidden.
  auto checkIndex = [backgrounds](int index, const char* what) {
    if (index < 0 || index >= backgrounds) {
      Log::Error("{} names background {} of {}; no background object is shown for it", what, index, backgrounds);
    }
  };
  for (const LevelTheme& theme : themes) checkIndex(theme.backgroundIndex, "a theme");
  for (const LevelNewTheme& theme : newThemes) checkIndex(theme.backgroundIndex, "a new theme");
}

void ThemeManager::Start() {
  if (FirebaseController::NewTheme) {
    ChangeNewTheme();
  } else {
    ChangeTheme();
  }
  // The type is applied after the theme, because types 1 and 2 replace the background object that
  // the theme has just shown. In the opposite order the theme would win.
  ChangeBackgroundType(FirebaseController::BackgroundType);
}

void ThemeManager::OnDestroy() {
  // An instance that a later Awake has replaced must not clear the reference to its successor.
  if (instance_.Get() == this) instance_.Reset();
}

namespace {
/// `index` mod `count`, never negative.
size_t CycleIndex(int index, size_t count) {
  const int n = static_cast<int>(count);
  // The remainder of a negative int is negative or zero in C++, hence the added n and the second
  // remainder: with 3 themes, -1 gives -1, then 2, and stays 2, while 7 gives 1, then 4, and ends
  // at 1. A count of 0 would divide by zero, so callers return early on an empty list.
  return static_cast<size_t>(((index % n) + n) % n);
}
}  // namespace

void ThemeManager::ChangeNewTheme() {
  if (newThemes.empty()) {
    Log::Error("no new themes to apply");
    return;
  }
  const LevelNewTheme& theme = newThemes[CycleIndex(themeIndex, newThemes.size())];
  if (newGroundMaterial) newGroundMaterial->color = theme.groundColor;
  if (newSideLineMaterial) newSideLineMaterial->color = theme.sideLineColor;
  if (newCapsuleMaterial) newCapsuleMaterial->color = theme.capsuleColor;
  ShowBackground(theme.backgroundIndex);
  ApplyBackground(newBgMaterialTileTexture.get(), newBgMaterialOneColor.get(), newBgMaterialGradient.get(),
                  theme.bgTexture, theme.onlyOneColor, theme.gradientTopColor, theme.gradientBottomColor);
  // Advancing after the theme is applied means that the first call uses the themeIndex set on the
  // component and the next call the theme after it. The index itself keeps growing; CycleIndex
  // wraps it on use.
  ++themeIndex;
}

void ThemeManager::ChangeTheme() {
  if (themes.empty()) {
    Log::Error("no themes to apply");
    return;
  }
  const LevelTheme& theme = themes[CycleIndex(themeIndex, themes.size())];
  if (sideMaterial) sideMaterial->mainTexture = theme.sideTexture;
  if (groundMaterial) groundMaterial->mainTexture = theme.groundTexture;
  ShowBackground(theme.backgroundIndex);
  // The materials of all three background types are filled, whichever plane is visible, so a later
  // change of type needs no new pass over the theme.
  ApplyBackground(bgMaterialTileTexture.get(), bgMaterialOneColor.get(), bgMaterialGradient.get(), theme.bgTexture,
                  theme.onlyOneColor, theme.gradientTopColor, theme.gradientBottomColor);
  ++themeIndex;
}

void ThemeManager::ApplyBackground(engine::Material* tile, engine::Material* oneColor, engine::Material* gradient,
                                   const std::shared_ptr<engine::Texture2D>& texture, const engine::Color& one,
                                   const engine::Color& top, const engine::Color& bottom) {
  if (tile) tile->mainTexture = texture;
  if (oneColor) {
    // All four colour properties get the same value here, which leaves no transition between them.
    for (const char* name : {overTopColor, gradientTopColor, gradientBottomColor, belowBottomColor}) {
      oneColor->SetColor(name, one);
    }
  }
  if (gradient) {
    // The outer properties repeat the nearer gradient colour, so the area above the gradient
    // continues top and the area below it continues bottom.
    gradient->SetColor(overTopColor, top);
    gradient->SetColor(gradientTopColor, top);
    gradient->SetColor(gradientBottomColor, bottom);
    gradient->SetColor(belowBottomColor, bottom);
  }
}

void ThemeManager::ShowBackground(int index) {
  // Everything is hidden first, so the previous theme's object does not stay visible beside the
  // new one.
  for (const auto& entry : backgroundImages) SetPlane(entry, false);
  if (index >= 0 && index < static_cast<int>(backgroundImages.size())) {
    SetPlane(backgroundImages[static_cast<size_t>(index)], true);
  }
}

void ThemeManager::SetPlane(const engine::ObjectRef<engine::GameObject>& plane, bool shown) {
  if (engine::GameObject* object = plane.Get()) object->SetActive(shown);
}

void ThemeManager::ChangeBackgroundType(int type) {
  SettingsManager* panel = SettingsManager::instance();
  // While the settings panel holds a custom background, the planes and background objects stay as
  // they are.
  if (panel && panel->useCustomBG) return;
  switch (type) {
    case 0:
      SetPlane(bgPlaneTileTexture, true);
      SetPlane(bgPlaneOneColor, false);
      SetPlane(bgPlaneGradinet, false);
      break;
    case 1:
      SetPlane(bgPlaneTileTexture, false);
      SetPlane(bgPlaneOneColor, true);
      SetPlane(bgPlaneGradinet, false);
      // Entry 1 replaces the object chosen by the theme's backgroundIndex, whereas type 0 makes no
      // such call and keeps it. A later theme change shows the theme's own object again.
      ShowBackground(1);
      break;
    case 2:
      SetPlane(bgPlaneTileTexture, false);
      SetPlane(bgPlaneOneColor, false);
      SetPlane(bgPlaneGradinet, true);
      ShowBackground(2);
      break;
    default: {
      // A type other than 0, 1 or 2 picks the plane by chance: a draw of 1 shows the one-colour
      // plane and hides the other two. The theme's background object is left alone, and randomBG
      // records that the plane was drawn.
      const int drawn = engine::Random::Range(0, 3);
      SetPlane(bgPlaneTileTexture, drawn == 0);
      SetPlane(bgPlaneOneColor, drawn == 1);
      SetPlane(bgPlaneGradinet, drawn == 2);
      randomBG = true;
      break;
    }
  }
}
