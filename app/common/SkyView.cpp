/*
 * Mirrors the theme's background planes and objects with separate view objects placed in front of
 * the main camera. Build runs from LateUpdate until a theme manager exists, and pairs each source
 * it can draw with a view, a distance and a way of scaling. From then on every LateUpdate copies
 * the source's visibility to the view and, while it is shown, moves, turns and scales it to fit
 * the camera. The sources are only read.
 */
#include "app/common/SkyView.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "race/themes/ThemeManager.h"
#include "race/tuning/FirebaseController.h"

namespace leaprun_app {

namespace {

/// A flat disc facing the camera at (x, y) of a view one unit high.
void Disc(engine::MeshBuilder& builder, float x, float y, float radius) {
  // A cylinder 0.001 long along z with 20 sides: the end cap is what the camera sees.
  builder.AddCylinder({x, y, 0.0f}, {x, y, -0.001f}, radius, 20);
}

/// The shapes of the background object named `name` in a backdrop one unit high (of which a portrait view shows about
/// x ±0.23, y ±0.42): puffs of cloud, a row of hills or a scatter of stars. Null for a name of no known kind.
std::shared_ptr<engine::Mesh> ObjectShapes(const std::string& name, engine::Color& color) {
  engine::MeshBuilder builder;
  if (name == "Clouds") {
    color = {1.0f, 1.0f, 1.0f, 1.0f};
    const float clouds[][2] = {{-0.2f, 0.3f}, {0.08f, 0.22f}, {-0.1f, 0.1f}, {0.12f, 0.36f}};
    // Each cloud is three overlapping puffs, the middle one largest and a little higher. The first
    // has its centres at (-0.2, 0.3), (-0.16, 0.315) and (-0.11, 0.3).
    for (const auto& at : clouds) {
      Disc(builder, at[0], at[1], 0.035f);
      Disc(builder, at[0] + 0.04f, at[1] + 0.015f, 0.045f);
      Disc(builder, at[0] + 0.09f, at[1], 0.032f);
    }
  } else if (name == "Hills") {
    color = {0.42f, 0.66f, 0.38f, 1.0f};
    // The centres lie below the visible bottom edge at about -0.42, so only the tops of the discs
    // show: the first reaches -0.5 + 0.17 = -0.33.
    const float hills[][3] = {{-0.2f, -0.5f, 0.17f}, {0.03f, -0.55f, 0.2f}, {0.22f, -0.49f, 0.15f}};
    for (const auto& hill : hills) Disc(builder, hill[0], hill[1], hill[2]);
  } else if (name == "Stars") {
    color = {1.0f, 0.97f, 0.75f, 1.0f};
    for (int i = 0; i < 40; ++i) {
      // A fixed scatter: the golden angle spreads the stars evenly without a pattern.
      const float t = static_cast<float>(i) / 40.0f;
      const float angle = static_cast<float>(i) * 2.39996f;
      // The square root gives equal areas equal numbers of stars: the first 10 of the 40 fall
      // within half the full radius, which is a quarter of the area. The height runs up to about
      // 0.15 + 0.27 = 0.42, the visible top edge. The radius cycles through 0.004, 0.007 and
      // 0.010.
      Disc(builder, 0.24f * std::sqrt(t) * std::cos(angle), 0.15f + 0.27f * std::sqrt(t) * std::sin(angle),
           0.004f + 0.003f * static_cast<float>(i % 3));
    }
  } else {
    return nullptr;
  }
  return builder.Build();
}

}  // namespace

bool SkyView::Build() {
  const ThemeManager* themes = ThemeManager::instance();
  if (!themes) return false;
  // Read once, when the backdrops are built; a later change of the flag does not swap their
  // materials.
  const bool newForm = FirebaseController::NewTheme;
  const std::pair<const engine::ObjectRef<engine::GameObject>*, std::shared_ptr<engine::Material>> planes[] = {
      {&themes->bgPlaneTileTexture, newForm ? themes->newBgMaterialTileTexture : themes->bgMaterialTileTexture},
      {&themes->bgPlaneOneColor, newForm ? themes->newBgMaterialOneColor : themes->bgMaterialOneColor},
      {&themes->bgPlaneGradinet, newForm ? themes->newBgMaterialGradient : themes->bgMaterialGradient},
  };
  for (const auto& [plane, material] : planes) {
    engine::GameObject* source = plane->Get();
    // A missing plane or material is skipped for good, since Build still returns true and is not
    // called again.
    if (!source || !material) continue;
    engine::GameObject* view =
        engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Quad, source->Name() + " (sky)");
    view->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    backdrops_.push_back({source, view, planeDistance, true});
  }
  for (const auto& entry : themes->backgroundImages) {
    engine::GameObject* source = entry.Get();
    if (!source) continue;
    engine::Color color;
    std::shared_ptr<engine::Mesh> shapes = ObjectShapes(source->Name(), color);
    if (!shapes) continue;
    engine::GameObject* view = engine::GameObject::Create(source->Name() + " (sky)");
    view->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(shapes));
    // Unlit, so the scene's lights do not shade the shapes and they keep the colour chosen above.
    view->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(color, engine::MaterialShader::Unlit));
    backdrops_.push_back({source, view, objectDistance, false});
  }
  return true;
}

engine::GameObject* SkyView::BackdropOf(const engine::GameObject& source) const {
  for (const Backdrop& backdrop : backdrops_) {
    if (backdrop.source.Get() == &source) return backdrop.view.Get();
  }
  return nullptr;
}

void SkyView::LateUpdate() {
  if (!built_) built_ = Build();
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Transform* eye = camera->GetTransform();
  for (const Backdrop& backdrop : backdrops_) {
    engine::GameObject* view = backdrop.view.Get();
    if (!view) continue;
    const engine::GameObject* source = backdrop.source.Get();
    // A source that has been destroyed counts as hidden, so its backdrop disappears with it.
    const bool shown = source && source->ActiveInHierarchy();
    if (view->ActiveSelf() != shown) view->SetActive(shown);
    if (!shown) continue;
    // A little larger than the view at that distance, so no edge shows.
    const float height = 2.4f * backdrop.distance * std::tan(camera->FieldOfView() * engine::Mathf::Deg2Rad * 0.5f);
    // The exact view height is 2 * distance * tan(half the angle), so the factor 2.4 adds a fifth:
    // at 600 m and 60 degrees, about 831 instead of 693. Object layers use the height for both
    // axes, because scaling by the aspect would turn their discs into ellipses.
    const float width = backdrop.stretched ? height * camera->Aspect() : height;
    view->GetTransform()->SetPositionAndRotation(eye->Position() + eye->Forward() * backdrop.distance, eye->Rotation());
    view->GetTransform()->SetLocalScale({width, height, 1.0f});
  }
}

}  // namespace leaprun_app
