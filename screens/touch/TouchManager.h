#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/Event.h"
#include "engine/render/Camera.h"
#include "screens/touch/TouchInput.h"

namespace GameUI::Tools {

/// Turns the first touch of each frame into a `TouchInput` and raises the event of its phase with a copy. One per
/// scene: a second tracker removes its own object.
class TouchManager final : public engine::Behaviour {
  ENGINE_TYPE(TouchManager)

 public:
  /// The live tracker of the scene, or null.
  static TouchManager* Instance() { return instance_.Get(); }

  /// The camera that turns screen points into world points (on its plane at depth 0).
  engine::ObjectRef<engine::Camera> touchEventCamera;

  engine::Event<TouchInput> onTouchBegan;
  engine::Event<TouchInput> onTouchMoved;
  engine::Event<TouchInput> onTouchEnded;

  /// The record of the last frame.
  const TouchInput& Touch() const { return _touch; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::Vector2 ToWorld(engine::Vector2 screen) const;

  static inline engine::ObjectRef<TouchManager> instance_;
  TouchInput _touch;
};

}  // namespace GameUI::Tools
