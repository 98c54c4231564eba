#pragma once

#include "core/interfaces/IView.h"
#include "core/interfaces/IViewFactory.h"
#include "core/pooling/IPool.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>

namespace Corvane::Windows {
/// A pooled floating text: shown at a point, then, as its owner processes it each frame, it flies up by `speed`
/// world units along `flyUpCurve`, takes its colour from `gradient` and its scale from `scaleCurve` over `duration`
/// seconds. The step that carries it past its duration is still drawn; after that it stays as it is until its owner
/// returns it to the pool. It never returns itself.
class PopText : public engine::Behaviour, public virtual Core::IView<> {
  ENGINE_TYPE(PopText)

 public:
  // IView.
  void Process(float delta) override;
  engine::GameObject* GetRoot() override { return GetGameObject(); }

  // IPooled.
  void Init(Core::Pooling::IPool* owner) override { pool = owner; }
  void TakeFromPool() override {}
  /// Deactivates the object and gives the text back to its pool.
  void ReturnToPool() override;
  std::int32_t InitialPoolCapacity() const override { return 100; }
  bool Active() const override { return active; }
  /// Destroys the object while it still exists.
  void Dispose() override;

  /// The pool's flag behind `Active`.
  void SetActive(bool value) { active = value; }
  void SetUp(Core::IViewFactory* /*factory*/) {}

  /// Activates the object with `txt` at the world position `point` and `rotation`, at the start of its flight.
  void Show(const std::string& txt, const engine::Vector3& point, const engine::Quaternion& rotation);

  void SetText(engine::Text* label) { text = label; }
  void SetGradient(engine::Gradient value) { gradient = std::move(value); }
  void SetCurves(engine::AnimationCurve flyUp, engine::AnimationCurve scale) {
    flyUpCurve = std::move(flyUp);
    scaleCurve = std::move(scale);
  }
  void SetDuration(float seconds) { duration = seconds; }
  void SetSpeed(float worldUnits) { speed = worldUnits; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void Draw(float r);

  engine::ObjectRef<engine::Text> text;
  engine::Gradient gradient;
  engine::AnimationCurve flyUpCurve;
  engine::AnimationCurve scaleCurve;
  float duration = 1.0f;
  float speed = 1.0f;
  bool active = false;
  Core::Pooling::IPool* pool = nullptr;
  float startYPos = 0.0f;
  float time = 1.0f;
  engine::Vector3 pos;
};
}  // namespace Corvane::Windows
