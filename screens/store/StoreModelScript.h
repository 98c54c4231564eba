#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

class CharacterBase;

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace GameUI {

/// The skin store's preview racer: one model per character, shown one at a time in the preview's shirt material,
/// standing idle or dancing. The models are racer models like the race's, so the game draws them as it draws racers.
class StoreModelScript : public engine::Behaviour {
  ENGINE_TYPE(StoreModelScript)

  /// The preview's shirt material. The preview wears its own copy, made when it is created, so that showing a shirt
  /// never retints a racer that shares the asset.
  std::shared_ptr<engine::Material> material;
  /// The models, each with its character id and animator.
  std::vector<engine::ObjectRef<CharacterBase>> characters;
  /// The model shown; the first one until another is chosen.
  engine::ObjectRef<CharacterBase> activeCharacter;

  void Describe(engine::FieldVisitor& visitor) override;
  void Awake() override;

  /// Shows the model whose id is `charId` (wearing `material`) and hides every other one; none shows when no model
  /// has that id.
  void SetActiveCharacter(int charId);
  /// Puts `texture` on the preview's shirt.
  void SetCharacterTexture(std::shared_ptr<engine::Texture2D> texture);
  /// Plays dance `id` ("DanceType") from its start on the shown model.
  void PlayAnimation(int id);
  /// Back to standing idle.
  void StopAnimation();
};

}  // namespace GameUI
