#pragma once

#include <memory>
#include <vector>

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/LayoutDirty.h"
#include "engine/canvas/TextShaper.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Rect.h"

namespace engine {

class Canvas;

/// The UI's per-engine state, on a persistent object named "CanvasSystem" created with the first use: the screen,
/// the text shaper, the registry of canvases, the pointer event system (run in this behaviour's Update) and the
/// layout pass (run in the engine's layout phase: canvas sizes, then dirty layout groups, top-down, in the frames after
/// something asked for it with `MarkLayoutDirty`).
class CanvasSystem final : public Behaviour {
  ENGINE_TYPE(CanvasSystem)

  CanvasSystem();
  ~CanvasSystem() override;

  /// The current engine's system, created when missing.
  static CanvasSystem& Current();

  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  Rect ScreenSafeArea() const { return safeArea_; }
  float ScreenDpi() const { return dpi_; }
  /// Negative sizes count as 0. Root canvases follow at once.
  void SetScreenSize(int width, int height);
  void SetScreenSafeArea(const Rect& area);
  void SetScreenDpi(float dpi) {
    dpi_ = dpi;
    MarkLayoutDirty();
  }

  const TextShaper& Shaper() const { return *shaper_; }
  /// Replaces the shaper (the renderer installs its font shaper); null restores the fixed-advance one.
  void SetShaper(std::unique_ptr<TextShaper> shaper);
  /// Counts shaper changes, so texts know when their cached layout is stale.
  unsigned ShaperGeneration() const { return shaperGeneration_; }

  EventSystem& Events() { return events_; }

  void Register(Canvas* canvas);
  /// Canvases that draw on their own (root canvases and nested ones that override sorting), active and enabled,
  /// in draw order: by sorting order, then by registration.
  std::vector<Canvas*> DrawOrder();

  /// Sizes every root canvas and lays out what changed, as the frame's layout phase does, when something asked for
  /// a layout since the last one.
  void UpdateLayout();
  /// True when the next layout phase will lay out.
  bool LayoutDirty() const { return layoutDirty_; }

  void Update() override;
  void OnDestroy() override;

 private:
  void Install();
  void LayoutTree(Transform* node);

  int screenWidth_;
  int screenHeight_;
  Rect safeArea_;
  float dpi_;
  std::unique_ptr<TextShaper> shaper_;
  unsigned shaperGeneration_ = 0;
  std::vector<ObjectRef<Canvas>> canvases_;
  EventSystem events_;
  FrameHookToken layoutHook_;
  bool hooked_ = false;
  bool layoutDirty_ = true;

  friend void MarkLayoutDirty();
};

}  // namespace engine
