#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "race/tools/PhysicsSimulation.h"

/// Editor settings of the free jump runs: their direction and whether the test racer stays where a run ends.
class SimulateController : public engine::Behaviour {
  ENGINE_TYPE(SimulateController)

  PhysicsSimulation::Direction startDirection = PhysicsSimulation::Direction::right;
  bool updatePlayerPosition = false;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("startDirection", startDirection);
    visitor.Field("updatePlayerPosition", updatePlayerPosition);
  }
};
