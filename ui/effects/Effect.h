#pragma once

#include "core/pooling/BehaviourPool.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Template.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace Corvane::Windows {
/// Plays a particle effect at a point from a pool of instances of `fx`, made under the effect's own object. The
/// pool is warmed with `capacity` instances on first use and grows when more play at once; an instance goes back
/// after its system's duration in real seconds, still active, and finishes its particles in place.
class Effect : public engine::Behaviour {
  ENGINE_TYPE(Effect)

 public:
  void Awake() override { Init(); }

  /// Makes and warms the pool, once.
  void Init();
  /// A new instance of `fx` under this object.
  engine::ParticleSystem* CreateInstance();
  /// Takes an instance, moves it to the world position `point` and starts it.
  void Play(const engine::Vector3& point);

  void SetFx(std::shared_ptr<engine::Template> effect) { fx = std::move(effect); }
  void SetCapacity(std::int32_t instances) { capacity = instances; }
  /// The pool, or null before the first use.
  Core::Pooling::BehaviourPool<engine::ParticleSystem>* Pool() const { return pool.get(); }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::Routine ReturnLater(engine::ObjectRef<engine::ParticleSystem> system, float seconds);
  void Return(engine::ParticleSystem* system);

  std::int32_t capacity = 5;
  std::shared_ptr<engine::Template> fx;
  std::unique_ptr<Core::Pooling::BehaviourPool<engine::ParticleSystem>> pool;
};
}  // namespace Corvane::Windows
