#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace physics_tests {

using namespace engine;

/// Writes every contact message its object receives as "<message> <other object>".
class ContactLog final : public Behaviour {
  ENGINE_TYPE(ContactLog)

  void OnTriggerEnter(Collider* other) override { Add("TriggerEnter", other); }
  void OnTriggerStay(Collider* other) override { Add("TriggerStay", other); }
  void OnTriggerExit(Collider* other) override { Add("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Add("CollisionEnter", c.collider);
    lastCollision = c;
  }
  void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c.collider); }
  void OnCollisionExit(const Collision& c) override {
    Add("CollisionExit", c.collider);
    lastExit = c;
  }

  /// The messages with consecutive repeats folded: "TriggerStay x3".
  std::vector<std::string> Folded() const;

  std::vector<std::string> entries;
  std::vector<bool> inFixedStep;
  /// Copies of the last enter and the last exit received.
  Collision lastCollision;
  Collision lastExit;

 private:
  void Add(const char* message, Collider* other) {
    entries.push_back(std::string(message) + " " + (other ? other->GetGameObject()->Name() : "?"));
    inFixedStep.push_back(Time::InFixedTimeStep());
  }
};

class PhysicsFixture : public testing_support::EngineFixture {
 protected:
  GameObject* StaticBox(const std::string& name, const Vector3& position, const Vector3& size, bool trigger = false,
                        int layer = 0);
  /// A dynamic body with a capsule (radius 0.5, height 2), gravity off unless told.
  Rigidbody* CapsuleBody(const std::string& name, const Vector3& position, bool gravity = false, int layer = 0);
  /// Runs frames until `count` more fixed steps have happened.
  void FixedSteps(int count);
};

}  // namespace physics_tests
