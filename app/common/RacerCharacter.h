#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetJson.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveMesh.h"

namespace leaprun_app {

/// A shape worn on one joint of a racer's figure: ears, a cap, a crest.
struct RacerAccessory {
  engine::PrimitiveType shape = engine::PrimitiveType::Sphere;
  /// The joint it rides on, by name ("Head", "Spine").
  std::string joint = "Head";
  /// Its centre from the joint, and its size (the extent along each axis, in metres).
  engine::Vector3 position;
  engine::Vector3 size{0.1f, 0.1f, 0.1f};
  /// Euler degrees.
  engine::Vector3 rotation;
  engine::Color color = engine::Color::white;
  ENGINE_RECORD(RacerAccessory, shape, joint, position, size, rotation, color)
};

/// One character a racer can be: the proportions of its jointed figure, its head and what it wears besides the shirt
/// (which the racer's skin material gives). Sizes are metres of a racer whose collider stands 2 m tall; the figure's
/// feet stand on the collider's bottom. Authored under "Racers/Characters".
struct RacerCharacter : engine::ScriptableObject {
  std::string name;
  /// The store item that sells it.
  int itemId = 0;
  /// The index of the racer's model that shows it.
  int characterId = 0;
  engine::PrimitiveType headShape = engine::PrimitiveType::Sphere;
  engine::Vector3 headSize{0.6f, 0.6f, 0.6f};
  engine::Vector3 torsoSize{0.6f, 0.55f, 0.36f};
  /// Shoulder to wrist, and the arms' thickness.
  float armLength = 0.6f;
  float armWidth = 0.16f;
  /// Hip joint to ankle, and the legs' thickness.
  float legLength = 0.62f;
  float legWidth = 0.2f;
  /// From the middle to each hip joint.
  float hipWidth = 0.14f;
  engine::Color trousersColor{0.2f, 0.25f, 0.45f, 1.0f};
  engine::Color shoesColor = engine::Color::white;
  std::vector<RacerAccessory> accessories;
  ENGINE_RECORD(RacerCharacter, name, itemId, characterId, headShape, headSize, torsoSize, armLength, armWidth,
                legLength, legWidth, hipWidth, trousersColor, shoesColor, accessories)

  /// What keeps the figure from being built as written (sizes not positive, an accessory on an unknown joint).
  std::vector<std::string> Validate() const;
};

/// Every character the game ships, with the store's item ids ("Racers/Characters/All").
struct RacerCharacters : engine::ScriptableObject {
  std::vector<std::shared_ptr<RacerCharacter>> characters;
  ENGINE_RECORD(RacerCharacters, characters)

  /// The character the store item `itemId` sells, or null.
  const RacerCharacter* FindByItemId(int itemId) const;
  /// The character a racer's model `characterId` shows, or null.
  const RacerCharacter* FindByCharacterId(int characterId) const;
  /// Two characters with one item id or one model, and the characters' own problems. Empty when sound.
  std::vector<std::string> Validate() const;
};

}  // namespace leaprun_app
