#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "race/level/LevelGoldType.h"

/// The root component of a race map: where the racers start and in which direction, where the finish is, and the
/// level's coin-path groups.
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
  /// True from the race start to the race finish.
  bool isGamePlaying = false;

  /// The start marker's world position; the level's own position when it has none.
  engine::Vector3 GetStartPosition() const;
  /// Bonus: only the bonus group; Normal: only the normal group; None: neither. Absent groups are skipped.
  void SetGoldType(LevelGoldType type);

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("startPosition", startPosition);
    visitor.Field("finishPosition", finishPosition);
    visitor.Field("startDirection", startDirection);
    visitor.Field("props", props);
    visitor.Field("normalGoldPath", normalGoldPath);
    visitor.Field("bonusGoldPath", bonusGoldPath);
  }
};
