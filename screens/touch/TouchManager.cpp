/*
 * Samples touch 0 once per frame, writes it into the `_touch` record and then raises the event
 * that matches the record's phase. The record is complete before the event goes out, so a
 * handler's copy agrees with what `Touch()` returns. `Awake` claims the shared `instance_` and
 * `OnDestroy` releases it.
 */
#include "screens/touch/TouchManager.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace GameUI::Tools {

void TouchManager::Awake() {
  if (TouchManager* live = instance_.Get(); live != nullptr && live != this) {
    engine::Object::Destroy(GetGameObject());
    return;
  }
  instance_ = this;
}

void TouchManager::OnDestroy() {
  // A duplicate removed by `Awake` also ends up here, and must not clear the reference to the live
  // tracker.
  if (instance_.Get() == this) instance_ = nullptr;
}

engine::Vector2 TouchManager::ToWorld(engine::Vector2 screen) const {
  const engine::Camera* camera = touchEventCamera.Get();
  if (camera == nullptr) return {};
  const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  return {world.x, world.y};
}

void TouchManager::Update() {
  using Phase = TouchInput::TouchPhase;
  if (engine::Input::TouchCount() == 0) {
    // Just the phase is reset; positions and deltas keep their last values.
    _touch.Phase = Phase::NotActive;
    return;
  }
  const engine::Touch& touch = engine::Input::GetTouch(0);
  const engine::Vector2 screen = touch.position;
  const engine::Vector2 world = ToWorld(screen);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      _touch.Phase = Phase::Started;
      _touch.FirstWorldPosition = _touch.WorldPosition = world;
      _touch.FirstScreenPosition = _touch.ScreenPosition = screen;
      break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      _touch.Phase = Phase::Moved;
      // The deltas come before the new positions are stored: x going from 100 to 112 gives 12.
      _touch.DeltaScreenPosition = screen - _touch.ScreenPosition;
      _touch.DeltaWorldPosition = world - _touch.WorldPosition;
      _touch.ScreenPosition = screen;
      _touch.WorldPosition = world;
      break;
    // Other phases count as the end, and the positions stay as last recorded.
    default:
      _touch.Phase = Phase::Ended;
      break;
  }
  switch (_touch.Phase) {
    case Phase::Started:
      onTouchBegan.Raise(_touch);
      break;
    case Phase::Moved:
      onTouchMoved.Raise(_touch);
      break;
    case Phase::Ended:
      onTouchEnded.Raise(_touch);
      break;
    case Phase::NotActive:
      break;
  }
}

void TouchManager::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("touchEventCamera", touchEventCamera);
}

}  // namespace GameUI::Tools
