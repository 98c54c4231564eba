/*
 * Builds a racer's body from primitive shapes hung on a tree of joints, and finds its limbs again
 * by name. Joints carry position only and shapes carry size, so turning a joint swings everything
 * below it without distorting it. `Build` works from the hips up to the head, then the arms, the
 * legs and the accessories. Joints must be created in the order of `jointNames`, because
 * accessories find theirs by index.
 */
#include "app/common/RacerFigure.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/common/RacerCharacter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace leaprun_app {

namespace {

using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

/// The name of the head's shape (its joint is "Head").
constexpr std::string_view headShape = "Face";
/// Feet: the sole's height and the bottom of the racer's collider, from its centre.
constexpr float footHeight = 0.1f;
constexpr float groundY = -1.0f;

// Writes into the caller's `Parts` by reference, so that object must outlive the builder. Every
// object it makes takes the model's layer.
class Builder {
 public:
  Builder(engine::Transform& model, RacerFigure::Parts& parts) : layer_(model.GetGameObject()->Layer()), parts_(parts) {
    parts_.root = engine::GameObject::Create("Figure", &model);
    parts_.root->SetLayer(layer_);
  }

  Transform* Joint(std::string_view name, Transform* parent, const Vector3& position) {
    engine::GameObject* joint = engine::GameObject::Create(std::string(name), parent);
    joint->SetLayer(layer_);
    joint->GetTransform()->SetLocalPosition(position);
    // The position in this list is the joint's identity for accessories, so adding or reordering
    // `Joint` calls requires the same change in `jointNames`.
    parts_.joints.push_back(joint->GetTransform());
    return joint->GetTransform();
  }

  /// A shape of `size` (its extent along each axis) centred at `position` on `joint`.
  engine::MeshRenderer* Shape(std::string name, PrimitiveType type, Transform* joint, const Vector3& position,
                              const Vector3& size, std::shared_ptr<engine::Material> material,
                              const Vector3& rotation = Vector3::zero) {
    engine::GameObject* shape = engine::PrimitiveMesh::CreateObject(type, std::move(name), joint);
    shape->SetLayer(layer_);
    Transform* transform = shape->GetTransform();
    transform->SetLocalPosition(position);
    transform->SetLocalRotation(engine::Quaternion::Euler(rotation));
    // Capsules and cylinders are 2 high, the other shapes 1.
    const bool tall = type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder;
    // A capsule meant to be 0.6 tall gets a y scale of 0.3, while a box of that height gets 0.6.
    transform->SetLocalScale({size.x, tall ? size.y * 0.5f : size.y, size.z});
    auto* renderer = shape->GetComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
  }

  engine::GameObject* Root() const { return parts_.root; }

 private:
  int layer_;
  RacerFigure::Parts& parts_;
};

// Depth first, and `under` itself is not tested. With repeated names the first one met in child
// order wins.
const Transform* FindNamed(const Transform& under, std::string_view name) {
  for (int i = 0; i < under.ChildCount(); ++i) {
    const Transform* child = under.GetChild(i);
    if (child->GetGameObject()->Name() == name) return child;
    if (const Transform* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<std::pair<std::string, Vector3>> RacerFigure::LimbPositions(const engine::Transform& model) {
  std::vector<std::pair<std::string, Vector3>> limbs;
  // The search starts below the figure's root, so objects elsewhere in the model with the same
  // names are not picked up.
  const Transform* figure = FindNamed(model, "Figure");
  if (!figure) return limbs;
  for (const std::string_view name : {headShape, std::string_view("LeftHand"), std::string_view("RightHand"),
                                      std::string_view("LeftFoot"), std::string_view("RightFoot")}) {
    // A missing part is left out, so the list may hold fewer than five entries. The head is looked
    // up by its shape's name, since "Head" would find the joint at its base, but is reported as
    // "Head".
    if (const Transform* part = FindNamed(*figure, name)) {
      limbs.emplace_back(name == headShape ? "Head" : std::string(name), part->Position());
    }
  }
  return limbs;
}

bool RacerFigure::IsJointName(std::string_view name) {
  return std::find(std::begin(jointNames), std::end(jointNames), name) != std::end(jointNames);
}

RacerFigure::Parts RacerFigure::Build(const RacerCharacter& character, engine::Transform& model,
                                      std::shared_ptr<engine::Material> shirt, std::shared_ptr<engine::Material> skin) {
  Parts parts;
  Builder build(model, parts);
  // Made anew for each figure, so recolouring one racer's trousers or shoes leaves the others
  // alone.
  auto trousers = std::make_shared<engine::Material>(character.trousersColor);
  auto shoes = std::make_shared<engine::Material>(character.shoesColor);
  const Vector3 torso = character.torsoSize;
  // Works upwards from the ground so that the soles land on it. With a leg length of 0.62 the hips
  // are at -1 + 0.1 + 0.62 = -0.28, the ankles at -0.9, and the feet fill the last 0.1 down to -1.
  const float hipY = groundY + footHeight + character.legLength;
  const float hipsRise = 0.04f;

  Transform* hips = build.Joint("Hips", build.Root()->GetTransform(), {0.0f, hipY + hipsRise, 0.0f});
  build.Shape("Pelvis", PrimitiveType::Box, hips, Vector3::zero, {torso.x * 0.85f, 0.18f, torso.z * 0.9f}, trousers);

  Transform* spine = build.Joint("Spine", hips, {0.0f, hipsRise, 0.0f});
  // The torso and both sleeves are recorded in `parts.shirt`, which gives the caller the renderers
  // that wear the shirt material.
  parts.shirt.push_back(build.Shape("Torso", PrimitiveType::Box, spine, {0.0f, torso.y * 0.5f, 0.0f}, torso, shirt));

  Transform* head = build.Joint("Head", spine, {0.0f, torso.y, 0.0f});
  const Vector3 neck{character.armWidth, 0.08f, character.armWidth};
  build.Shape("Neck", PrimitiveType::Cylinder, head, {0.0f, 0.02f, 0.0f}, neck, skin);
  // Half the head's height plus 0.04 keeps the face's lower edge 0.04 above the joint, whatever
  // the head's size.
  build.Shape(std::string(headShape), character.headShape, head, {0.0f, character.headSize.y * 0.5f + 0.04f, 0.0f},
              character.headSize, skin);

  const float arm = character.armWidth;
  const float upperArm = character.armLength * 0.5f;
  const float foreArm = character.armLength * 0.5f;
  for (const float side : {-1.0f, 1.0f}) {
    const bool left = side < 0.0f;
    // The offset of 0.55 arm widths is half the sleeve's width of 1.1, so the sleeve just touches
    // the torso's side. A torso 0.6 wide with arms of 0.16 puts the shoulder at 0.3 + 0.088 =
    // 0.388.
    Transform* shoulder = build.Joint(left ? "LeftArm" : "RightArm", spine,
                                      {side * (torso.x * 0.5f + arm * 0.55f), torso.y - arm * 0.6f, 0.0f});
    // The sleeve is longer than the bone so that its round ends overlap the joints and leave no
    // gap when the elbow bends: 0.3 + 0.064 = 0.364 for the default arm.
    parts.shirt.push_back(build.Shape(std::string(left ? "Left" : "Right") + "Sleeve", PrimitiveType::Capsule, shoulder,
                                      {0.0f, -upperArm * 0.5f, 0.0f}, {arm * 1.1f, upperArm + arm * 0.4f, arm * 1.1f},
                                      shirt));
    Transform* elbow = build.Joint(left ? "LeftForeArm" : "RightForeArm", shoulder, {0.0f, -upperArm, 0.0f});
    build.Shape(std::string(left ? "Left" : "Right") + "Wrist", PrimitiveType::Capsule, elbow,
                {0.0f, -foreArm * 0.5f, 0.0f}, {arm, foreArm + arm * 0.3f, arm}, skin);
    build.Shape(std::string(left ? "Left" : "Right") + "Hand", PrimitiveType::Sphere, elbow,
                {0.0f, -foreArm - arm * 0.35f, 0.0f}, Vector3::one * (arm * 1.35f), skin);
  }

  const float leg = character.legWidth;
  const float thigh = character.legLength * 0.5f;
  const float shin = character.legLength * 0.5f;
  for (const float side : {-1.0f, 1.0f}) {
    const bool left = side < 0.0f;
    // Lowering by `hipsRise` cancels the lift given to the hips joint, which puts the leg's pivot
    // at exactly `hipY`.
    Transform* hip = build.Joint(left ? "LeftUpLeg" : "RightUpLeg", hips, {side * character.hipWidth, -hipsRise, 0.0f});
    build.Shape(std::string(left ? "Left" : "Right") + "Thigh", PrimitiveType::Capsule, hip,
                {0.0f, -thigh * 0.5f, 0.0f}, {leg * 1.05f, thigh + leg * 0.5f, leg * 1.05f}, trousers);
    Transform* knee = build.Joint(left ? "LeftLeg" : "RightLeg", hip, {0.0f, -thigh, 0.0f});
    build.Shape(std::string(left ? "Left" : "Right") + "Shin", PrimitiveType::Capsule, knee, {0.0f, -shin * 0.5f, 0.0f},
                {leg, shin + leg * 0.4f, leg}, trousers);
    // Shifted along +z so that more of the foot lies in front of the ankle: with a leg width of
    // 0.2 it reaches from -0.12 to 0.24.
    build.Shape(std::string(left ? "Left" : "Right") + "Foot", PrimitiveType::Box, knee,
                {0.0f, -shin - footHeight * 0.5f, leg * 0.3f}, {leg * 1.1f, footHeight, leg * 1.8f}, shoes);
  }

  for (const RacerAccessory& accessory : character.accessories) {
    const auto joint = std::find(std::begin(jointNames), std::end(jointNames), accessory.joint);
    // An unknown joint drops just this accessory; `RacerCharacter::Validate` is where it gets
    // reported.
    if (joint == std::end(jointNames)) continue;
    Transform* on = parts.joints[static_cast<std::size_t>(joint - std::begin(jointNames))];
    build.Shape("Accessory", accessory.shape, on, accessory.position, accessory.size,
                std::make_shared<engine::Material>(accessory.color), accessory.rotation);
  }
  return parts;
}

}  // namespace leaprun_app
