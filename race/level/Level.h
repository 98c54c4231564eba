#pragma once

#include <string>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/math/Vector3.h"
#include "race/level/LevelGoldType.h"
#include "race/level/NavMeshManager.h"

class Controller;

/// The root component of a race map: where the racers start and in which direction, where the finish is, and the
/// level's coin-path groups. While a normal race runs it refreshes the live ranking every 0.2 s.
class Level : public engine::Behaviour {
  ENGINE_TYPE(Level)

  /// The start marker; racers are placed at its position.
  engine::ObjectRef<engine::GameObject> startPosition;
  /// The finish point the live ranking measures paths to.
  engine::ObjectRef<engine::Transform> finishPosition;
  /// The initial run direction of every racer.
  engine::Vector3 startDirection = engine::Vector3::right;
  /// Decorative props; may be absent.
  engine::ObjectRef<engine::GameObject> props;
  /// The coin-path groups of a normal race and of a bonus level; each may be absent.
  engine::ObjectRef<engine::GameObject> normalGoldPath;
  engine::ObjectRef<engine::GameObject> bonusGoldPath;
  /// The level's live ranking.
  engine::ObjectRef<NavMeshManager> navMesh;
  /// The racers of this race, taken on the level's first frame.
  std::vector<engine::ObjectRef<Controller>> players;
  /// True from the race start to the race finish.
  bool isGamePlaying = false;

  /// Hides the props unless the developer panel asks for them.
  void OnEnable() override;
  /// Takes the racers, sets up the ranking and follows the race's start and finish.
  void Start() override;
  void OnDestroy() override;
  /// Forwards to the ranking.
  void UpdateRanks();
  /// Refreshes the ranking every 0.2 s while the race runs, except in a bonus level; started with the race.
  engine::Routine SlowUpdate();

  /// Level data that the pieces would divide by: a distance-mode slide with coincident markers, a force area, a
  /// flipping platform, a ladder or a zipline with a factor of 0. One message per piece, naming it; empty when the
  /// level is sound.
  std::vector<std::string> FindDataErrors() const;

  /// The start marker's world position; the level's own position when it has none.
  engine::Vector3 GetStartPosition() const;
  /// Bonus: only the bonus group; Normal: only the normal group; None: neither. Absent groups are skipped.
  void SetGoldType(LevelGoldType type);

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("startPosition", startPosition);
    visitor.Field("finishPosition", finishPosition);
    visitor.Field("startDirection", startDirection);
    visitor.Field("navMesh", navMesh);
    visitor.Field("props", props);
    visitor.Field("normalGoldPath", normalGoldPath);
    visitor.Field("bonusGoldPath", bonusGoldPath);
  }

 private:
  engine::ScopedSubscription gameStarted_;
  engine::ScopedSubscription gameFinished_;
  engine::RoutineHandle refresh_;
};
