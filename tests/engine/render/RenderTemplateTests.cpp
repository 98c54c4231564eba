/*
 * Checks that JSON assets on disk turn into working render components. The fixture registers the
 * types, writes a template and two materials to a folder and points Resources at it; the tests
 * then load by path, instantiate, and read the values back from the components. They also pin the
 * sharing rules: SharedMaterial is one object for all its users, while GetMaterial gives a
 * renderer its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// A track piece: ground and side share one material asset; a camera and a sun come with it.
constexpr const char* trackTemplate = R"({
  "$type": "Template",
  "children": [
    {"name": "Ground", "components": [
      {"type": "MeshFilter", "fields": {"primitive": 1}},
      {"type": "MeshRenderer", "fields": {"sharedMaterial": "Materials/Ground"}}]},
    {"name": "Side", "components": [
      {"type": "MeshFilter", "fields": {"primitive": 3}},
      {"type": "MeshRenderer", "fields": {"sharedMaterial": "Materials/Ground"}}]},
    {"name": "Main Camera", "components": [
      {"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": {"r": 0.5, "g": 0.7, "b": 1, "a": 1},
                                    "fieldOfView": 50, "farClipPlane": 500, "orthographic": false, "depth": -1,
                                    "cullingMask": 1}}]},
    {"name": "Sun", "components": [
      {"type": "Light", "fields": {"intensity": 0.7, "shadows": 2}}]}
  ]})";

// Enums are written as numbers: shader 2 has to load as VerticalGradient. Entries under "colors"
// become named colours, read back with GetColor.
constexpr const char* groundMaterial = R"({
  "$type": "Material", "shader": 2, "color": {"r": 0.2, "g": 0.8, "b": 0.3, "a": 1},
  "mainTextureScale": {"x": 4, "y": 4}, "transparent": false,
  "colors": [{"name": "_GradientTopColor", "value": {"r": 1, "g": 0, "b": 0, "a": 1}}]
})";

class RenderTemplateTest : public testing_support::EngineFixture {
 protected:
  RenderTemplateTest() {
    // Both sets of types go into the fixture's own registry before anything is loaded, since the
    // asset files refer to types by name.
    EngineTypes::Register(registry);
    RegisterRenderTypes(registry);
    TypeRegistry::SetCurrent(&registry);
    root = std::filesystem::path(Platform().PersistentDataPath()) / "assets";
    std::filesystem::create_directories(root / "Templates");
    std::filesystem::create_directories(root / "Materials");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the first load.
    std::ofstream(root / "Templates/Track.json", std::ios::binary) << trackTemplate;
    std::ofstream(root / "Materials/Ground.json", std::ios::binary) << groundMaterial;
    // Valid JSON of the right type; only the field name "colour" is unknown.
    std::ofstream(root / "Materials/Broken.json", std::ios::binary) << R"({"$type": "Material", "colour": 1})";
    Resources::SetRoot(root);
  }
  ~RenderTemplateTest() override {
    // Members of this class are destroyed before the base class, so the teardown is run here while
    // registry and root still exist. GoogleTest has already called it once after the test body, so
    // it has to bear a second call.
    TearDown();
    Resources::ResetForTests();
    // The current registry is held by address and must be cleared before the member goes.
    TypeRegistry::SetCurrent(nullptr);
  }

  // The name must be one of the parent's children, as the result of Find is used at once.
  GameObject* Child(GameObject* parent, const char* name) {
    return parent->GetTransform()->Find(name)->GetGameObject();
  }

  TypeRegistry registry;
  std::filesystem::path root;
};

TEST_F(RenderTemplateTest, TemplatesAuthorMeshesMaterialsCamerasAndLights) {
  // Paths are relative to the root and leave out the .json ending.
  auto track = Resources::Load<Template>("Templates/Track");
  ASSERT_TRUE(track);
  GameObject* piece = Instantiate(*track);

  auto* ground = Child(piece, "Ground")->GetComponent<MeshRenderer>();
  auto* side = Child(piece, "Side")->GetComponent<MeshRenderer>();
  // Primitive 1 in the template is the box. Comparing pointers shows that the filter uses the
  // shared mesh and not one built for it.
  EXPECT_EQ(Child(piece, "Ground")->GetComponent<MeshFilter>()->SharedMesh(), PrimitiveMesh::Get(PrimitiveType::Box));
  EXPECT_EQ(Child(piece, "Side")->GetComponent<MeshFilter>()->Primitive(), PrimitiveType::Capsule);
  ASSERT_TRUE(ground->SharedMaterial());
  const Material& material = *ground->SharedMaterial();
  EXPECT_EQ(material.shader, MaterialShader::VerticalGradient);
  EXPECT_EQ(material.color, Color(0.2f, 0.8f, 0.3f, 1.0f));
  EXPECT_EQ(material.mainTextureScale, Vector2(4, 4));
  EXPECT_EQ(material.GetColor("_GradientTopColor"), Color::red);
  // "_Color" is another name for the color field, whereas the gradient colour is kept among the
  // named ones.
  EXPECT_EQ(material.GetColor("_Color"), material.color);
  EXPECT_FALSE(material.HasColor("_OverTopColor"));

  auto* camera = Child(piece, "Main Camera")->GetComponent<Camera>();
  // The template stores clearFlags as 2; in the same way, shadows 2 is read as Soft below.
  EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::SolidColor);
  EXPECT_EQ(camera->FieldOfView(), 50.0f);
  EXPECT_EQ(camera->FarClipPlane(), 500.0f);
  EXPECT_EQ(camera->Depth(), -1.0f);
  EXPECT_EQ(camera->CullingMask(), 1);
  auto* sun = Child(piece, "Sun")->GetComponent<Light>();
  EXPECT_EQ(sun->Intensity(), 0.7f);
  EXPECT_EQ(sun->Shadows(), LightShadows::Soft);
  // Asked before the second copy is made, while the template's light is the only one.
  EXPECT_EQ(Light::Sun(), sun);

  // Both renderers, and those of a second copy, share the one material: a theme recolours all of them at once.
  GameObject* copy = Instantiate(*track);
  auto* copiedGround = Child(copy, "Ground")->GetComponent<MeshRenderer>();
  EXPECT_EQ(side->SharedMaterial(), ground->SharedMaterial());
  EXPECT_EQ(copiedGround->SharedMaterial(), ground->SharedMaterial());
  // Written through one renderer and seen through the other. Loading the path again also gives
  // blue, not the green in the file, because the same object is handed out.
  ground->SharedMaterial()->SetColor("_Color", Color::blue);
  EXPECT_EQ(side->SharedMaterial()->color, Color::blue);
  EXPECT_EQ(Resources::Load<Material>("Materials/Ground")->color, Color::blue);

  // A renderer's own material is a copy: changing it leaves the shared one alone.
  Material* own = side->GetMaterial();
  // The copy was taken from the blue shared material, so yellow here and blue below prove them
  // separate.
  own->color = Color::yellow;
  EXPECT_EQ(side->GetMaterial(), own) << "made once";
  EXPECT_EQ(ground->SharedMaterial()->color, Color::blue);
  // Named colours are copied along with the plain fields.
  EXPECT_EQ(own->GetColor("_GradientTopColor"), Color::red);
  EXPECT_EQ(own->Name(), "Ground (Instance)");
  // Added to the shared material after the copy was made, so it must not show up there.
  ground->SharedMaterial()->SetColor("_OverTopColor", Color::white);
  EXPECT_FALSE(own->HasColor("_OverTopColor"));
}

TEST_F(RenderTemplateTest, AMaterialFileWithAnUnknownFieldIsAnError) {
  // The same bad file fails in two ways: LoadChecked throws, while Load gives null.
  EXPECT_THROW(Resources::LoadChecked<Material>("Materials/Broken"), AssetError);
  EXPECT_EQ(Resources::Load<Material>("Materials/Broken"), nullptr);
}

TEST_F(RenderTemplateTest, ARendererWithoutMaterialMakesAWhiteOneOfItsOwn) {
  auto* renderer = GameObject::Create("Box")->AddComponent<MeshRenderer>();
  EXPECT_EQ(renderer->SharedMaterial(), nullptr);
  // The first call creates the material; the assertion stops the test before a null pointer is
  // read.
  ASSERT_NE(renderer->GetMaterial(), nullptr);
  EXPECT_EQ(renderer->GetMaterial()->color, Color::white);
  // The new material also fills the empty shared slot, so both calls now name one object.
  EXPECT_EQ(renderer->SharedMaterial().get(), renderer->GetMaterial());
}

}  // namespace
}  // namespace engine
