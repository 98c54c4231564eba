#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"

class CharacterBase;

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

namespace leaprun_app {

struct RacerCharacters;

/// Shows each racer as its character: the first time a racer's model shows, it gets its character's jointed figure
/// (by the model's character id; "Racers/Characters/All" lists them) and a rig that poses the figure from the model's
/// animator, and the model's own stand-in shapes ("Body" and "Head") are hidden. The figure's shirt follows the
/// model's skin material, so the store's shirt and the computer racers' looks show on it. A model turned to face
/// straight up or down (a climber faces along its ladder) keeps its figure upright, facing the ladder, pole or rope
/// drawn just behind the racer. Nothing of the race changes: the figures are drawn, never simulated.
class RacerView : public engine::Behaviour {
  ENGINE_TYPE(RacerView)

  void LateUpdate() override;
  /// The figure built for `model`, or null when it has none (yet).
  engine::GameObject* FigureOf(const CharacterBase& model) const;

 private:
  struct Dressed {
    engine::ObjectRef<engine::GameObject> figure;
    std::shared_ptr<engine::Material> shirt;
    std::vector<engine::ObjectRef<engine::MeshRenderer>> shirtParts;
  };

  void Dress(CharacterBase& model);

  std::shared_ptr<RacerCharacters> characters_;
  std::unordered_map<engine::InstanceId, Dressed> dressed_;
};

/// Adds the racer view to the race scene. Call it right after the race scene is built, in drawn runs only.
void DressRacers();

}  // namespace leaprun_app
