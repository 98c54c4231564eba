#pragma once

#include "core/interfaces/CanvasType.h"
#include "core/interfaces/IRootCanvas.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

#include <optional>
#include <string>

namespace Corvane::Windows {
/// The root of one kind of canvas (`CanvasType`) of the window manager: where its windows live, fitted to the
/// screen's safe area when it has a safe-area rectangle, and the two containers the show and hide animations scale and
/// fade. Main thread only.
class RootCanvas : public engine::Behaviour, public Core::IRootCanvas {
  ENGINE_TYPE(RootCanvas)

  /// A rectangle with a canvas group, which an animation scales and fades with the windows in it.
  struct Container {
    /// A new object `name` under `parent` (world position kept), at local scale one and local position zero,
    /// stretched over its parent so windows moved into it keep their size.
    Container(const std::string& name, engine::Transform* parent);

    engine::ObjectRef<engine::RectTransform> rectTransform;
    engine::ObjectRef<engine::CanvasGroup> canvasGroup;
  };

  Core::CanvasType Type() const { return type; }
  void SetType(Core::CanvasType value) { type = value; }
  /// Where the windows live: the safe-area rectangle when there is one, else the canvas's own rectangle.
  engine::RectTransform* RectTransform() const;
  /// The container of show animations, made on first use.
  Container& ShowContainer();
  /// The container of hide animations, made on first use.
  Container& HideContainer();
  engine::Canvas* Canvas() const override;

  /// Fits the safe-area rectangle's anchors to the screen's safe area. Leaves them alone without a safe-area
  /// rectangle, with a safe area that is not finite, or while the canvas has no area.
  void ApplySafeArea();

  void Describe(engine::FieldVisitor& visitor) override;
  void OnEnable() override { ApplySafeArea(); }

 private:
  Core::CanvasType type = Core::CanvasType::Window;
  engine::ObjectRef<engine::RectTransform> safeAreaRect;
  mutable engine::ObjectRef<engine::Canvas> canvas;
  std::optional<Container> showContainer;
  std::optional<Container> hideContainer;
};
}  // namespace Corvane::Windows
