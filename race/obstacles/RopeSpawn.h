#pragma once

#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

class Rope;

/// A rope assembly: when it starts it builds a hanging chain of copies of `segmentTemplate` (a body two units long
/// at scale 1, with a hinge joint anchored at its top), from 1 below the child "rope_platform" down to
/// `ropeFinishPosition`. The top segment stays kinematic as the anchor; each lower one hangs from the one above.
/// The assembly also carries a template `Rope` among its children, hidden, that stands for the whole rope.
class RopeSpawn : public engine::Behaviour {
  ENGINE_TYPE(RopeSpawn)

  /// Half the rope's length; recomputed when the rope is built.
  float ropeDistance = 0.0f;
  /// The built segments, top first.
  std::vector<engine::ObjectRef<engine::Rigidbody>> rigids;
  /// Local position of the top segment.
  engine::Vector3 startPosition = engine::Vector3::zero;
  engine::ObjectRef<Rope> rope;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("ropeFinishPosition", ropeFinishPosition);
    visitor.Field("segmentTemplate", segmentTemplate);
  }
  void Start() override;

  /// The built segment whose position is nearest to `playerPosition` (ties keep the higher one); null when none
  /// was built.
  Rope* GetClosestRopePart(const engine::Vector3& playerPosition) const;
  /// World position of the rope's top: 1 below "rope_platform".
  engine::Vector3 GetStartPosition() const;
  /// World position of the lower-end marker.
  engine::Vector3 GetFinishPosition() const;

  void SetMarkers(engine::Transform* finish, engine::Rigidbody* segment) {
    ropeFinishPosition = finish;
    segmentTemplate = segment;
  }
  /// Builds the chain of segments.
  void Spawn();
  /// Gives every built segment a `Rope` carrying the template's values.
  void CreateRopeScrits();
  /// Lowers the drag of the lower segments by 0.1 × their index, never below 0.
  void SetRopeDrags();

 private:
  engine::Vector3 PlatformLocalPosition() const;

  engine::ObjectRef<engine::Transform> ropeFinishPosition;
  engine::ObjectRef<engine::Rigidbody> segmentTemplate;
};
