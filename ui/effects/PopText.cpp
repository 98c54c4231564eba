/*
 * Animates one text from stored start values. `Show` resets the clock and draws the first frame,
 * `Process` moves the clock and redraws, and `ReturnToPool` hides the object before handing it to
 * the pool given to `Init`.
 */
#include "ui/effects/PopText.h"

#include "engine/anim/AnimationJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace Corvane::Windows {
void PopText::ReturnToPool() {
  GetGameObject()->SetActive(false);
  if (pool != nullptr) pool->Return(this);
}

void PopText::Dispose() {
  if (!GetGameObject()->IsDestroyRequested()) engine::Object::Destroy(GetGameObject());
}

void PopText::Show(const std::string& txt, const engine::Vector3& point, const engine::Quaternion& rotation) {
  GetGameObject()->SetActive(true);
  if (engine::Text* label = text.Get()) label->SetText(txt);
  GetTransform()->SetPositionAndRotation(point, rotation);
  time = 0.0f;
  startYPos = point.y;
  pos = point;
  if (engine::Text* label = text.Get()) label->SetColor(gradient.Evaluate(0.0f));
  GetTransform()->SetLocalScale(engine::Vector3::one * scaleCurve.Evaluate(0.0f));
}

void PopText::Process(float delta) {
  // Tested before the clock moves, so the step that crosses the end is drawn: with a duration of
  // 1, a step of 0.1 from 0.95 draws ratio 1.05 and the next call returns here.
  if (time > duration) return;
  time += delta;
  const float r = time / duration;
  // Measured from the start height, so rounding errors do not build up over frames.
  pos.y = engine::Mathf::Lerp(startYPos, startYPos + speed, flyUpCurve.Evaluate(r));
  if (engine::Text* label = text.Get()) label->SetColor(gradient.Evaluate(r));
  GetTransform()->SetLocalScale(engine::Vector3::one * scaleCurve.Evaluate(r));
  GetTransform()->SetPosition(pos);
}

void PopText::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("text", text);
  visitor.Field("gradient", gradient);
  visitor.Field("flyUpCurve", flyUpCurve);
  visitor.Field("scaleCurve", scaleCurve);
  visitor.Field("duration", duration);
  visitor.Field("speed", speed);
}
}  // namespace Corvane::Windows
