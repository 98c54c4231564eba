/*
 * Builds test objects, advances the fixed clock and shortens contact logs for the physics tests.
 * Both builders place the object before adding its collider, so a query can find it there before a
 * step has run.
 */
#include "PhysicsFixture.h"

namespace physics_tests {

std::vector<std::string> ContactLog::Folded() const {
  std::vector<std::string> folded;
  int repeats = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    ++repeats;
    // Waits for the last of a run before writing it: A, A, B becomes "A x2", "B", and an A after
    // that starts a new run.
    if (i + 1 < entries.size() && entries[i + 1] == entries[i]) continue;
    folded.push_back(repeats > 1 ? entries[i] + " x" + std::to_string(repeats) : entries[i]);
    repeats = 0;
  }
  return folded;
}

GameObject* PhysicsFixture::StaticBox(const std::string& name, const Vector3& position, const Vector3& size,
                                      bool trigger, int layer) {
  GameObject* object = GameObject::Create(name);
  object->SetLayer(layer);
  object->GetTransform()->SetPosition(position);
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return object;
}

Rigidbody* PhysicsFixture::CapsuleBody(const std::string& name, const Vector3& position, bool gravity, int layer) {
  GameObject* object = GameObject::Create(name);
  object->SetLayer(layer);
  object->GetTransform()->SetPosition(position);
  auto* body = object->AddComponent<Rigidbody>();
  body->SetUseGravity(gravity);
  object->AddComponent<CapsuleCollider>();
  return body;
}

void PhysicsFixture::FixedSteps(int count) {
  // The target is counted from the current fixed clock, so successive calls add up.
  const Ticks target = Engine().GetClock().fixedClockTicks + count * Engine().GetClock().fixedTicks;
  Engine().RunUntil([&] { return Engine().GetClock().fixedClockTicks >= target; }, 10 * count + 10);
}

}  // namespace physics_tests
