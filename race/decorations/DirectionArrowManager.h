#pragma once

#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "race/decorations/DirectionArrow.h"

/// Colours a level's arrows: on its first frame it picks one of the theme's three arrow colour sets (green, blue,
/// red) with equal chance and gives every arrow that set's sprite of its direction, so all arrows of the level share
/// one colour.
class DirectionArrowManager : public engine::Behaviour {
  ENGINE_TYPE(DirectionArrowManager)

  std::vector<engine::ObjectRef<DirectionArrow>> arrows;

  void Describe(engine::FieldVisitor& visitor) override;
  void Start() override;
};
