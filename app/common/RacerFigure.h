#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace leaprun_app {

struct RacerCharacter;

/// Builds a racer's jointed figure out of the engine's primitive shapes: hips, spine, head, two arms (shoulder and
/// elbow) and two legs (hip and knee) as joint objects, each carrying the shapes it moves (torso and sleeves in the
/// shirt, forearms, hands and head in the skin, trousers, shoes, the character's accessories). The figure faces the
/// model's forward axis with its feet on the bottom of the racer's 2 m collider, the joints at rest standing straight
/// with the arms down.
class RacerFigure {
 public:
  /// The joint names, in the order `Build` lists the joints.
  static constexpr std::string_view jointNames[] = {"Hips",        "Spine",      "Head",         "LeftArm",
                                                    "LeftForeArm", "RightArm",   "RightForeArm", "LeftUpLeg",
                                                    "LeftLeg",     "RightUpLeg", "RightLeg"};
  static bool IsJointName(std::string_view name);

  struct Parts {
    /// The figure's own object under the model; destroying it removes the figure.
    engine::GameObject* root = nullptr;
    /// In `jointNames` order.
    std::vector<engine::Transform*> joints;
    /// The renderers that wear the shirt.
    std::vector<engine::MeshRenderer*> shirt;
  };

  /// The world positions of the head's and the hands' and feet's shapes of the figure under `model` ("Head",
  /// "LeftHand", "RightHand", "LeftFoot", "RightFoot"); empty when the model has no figure.
  static std::vector<std::pair<std::string, engine::Vector3>> LimbPositions(const engine::Transform& model);

  /// Builds `character`'s figure under `model` (on the model's layer).
  static Parts Build(const RacerCharacter& character, engine::Transform& model, std::shared_ptr<engine::Material> shirt,
                     std::shared_ptr<engine::Material> skin);
};

}  // namespace leaprun_app
