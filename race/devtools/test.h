#pragma once

#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"

/// A developer path probe: every 0.5 s it stops the calculation still running, puts `agent` where `player` stands and
/// asks for the path to `finishPosition`; once the path is in, `path` holds its corners.
class test : public engine::Behaviour {
  ENGINE_TYPE(test)

  engine::ObjectRef<engine::NavMeshAgent> agent;
  engine::ObjectRef<engine::Transform> player;
  engine::ObjectRef<engine::Transform> finishPosition;
  /// The corners of the last path found.
  std::vector<engine::Vector3> path;
  /// The calculation in progress, if any.
  engine::RoutineHandle calculate;

  void Describe(engine::FieldVisitor& visitor) override;
  /// Starts the probing, which repeats while the object lives.
  void Start() override;

 private:
  engine::Routine Probe();
  engine::Routine Calculate();
};
