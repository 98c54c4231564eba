#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

/// A developer navigation check: on its first frame the navigation agent of its object heads for `target`.
class testNavigation : public engine::Behaviour {
  ENGINE_TYPE(testNavigation)

  engine::ObjectRef<engine::Transform> target;
  engine::ObjectRef<engine::NavMeshAgent> agent;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("target", target);
  }
  void Start() override {
    agent = GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* a = agent.Get(); a && target) a->SetDestination(target->Position());
  }
};
