#pragma once

#include "core/interfaces/ITopBar.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace Corvane::Windows {
/// The bar shown above the full-screen windows that ask for it. Shown and hidden by switching its canvas; its object
/// stays active. Main thread only.
class TopBar : public engine::Behaviour, public Core::ITopBar {
  ENGINE_TYPE(TopBar)

  /// Caches the canvas and rectangle and runs `OnInit` once the application is ready.
  void Init() override;
  bool IsShown() const override { return shown; }
  /// Stores the value and shows or hides the bar, also when the value is unchanged.
  void SetIsShown(bool value) override;
  engine::RectTransform* RectTransform() const override { return rectTransform.Get(); }

 protected:
  virtual void Hide();
  virtual void Show();
  /// Runs once the application is ready; for bars with content of their own.
  virtual void OnInit() {}

 private:
  engine::ObjectRef<engine::Canvas> canvas;
  bool shown = false;
  engine::ObjectRef<engine::RectTransform> rectTransform;
};
}  // namespace Corvane::Windows
