#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

class CanvasDrawer;
class Camera;
class FontLibrary;
class FrameTarget;
class GlyphAtlas;
class MeshCache;
class SceneDrawer;
class TextQuads;
class Texture2D;
class TextureCache;
class UiBatch;
class Window;

/// Draws an engine's frames into a window. With a window it hooks the engine's render phase and installs the font
/// shaper in the UI, so texts are measured with the fonts they are drawn with; without one (headless runs) it does
/// nothing at all and the render phase stays empty. Each frame: every camera in depth order (clear, meshes, world
/// texts and world-space canvases, its screen-space-camera canvases), then the overlay canvases in their draw order,
/// into an off-screen frame that is then shown. Create it after the window and destroy it before the engine.
class Renderer {
 public:
  /// What the last frame drew.
  struct FrameStats {
    int cameras = 0;
    int meshDrawCalls = 0;
    /// Draws into the sun's shadow map (none without shadows).
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
    int graphics = 0;
    int worldTexts = 0;
  };

  Renderer(Engine& engine, Window* window);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// The renderer drawing the current frames (the last one created that is active), or null.
  static Renderer* Current();

  /// True when it draws: a window was given and the GL resources were created.
  bool IsActive() const { return active_; }
  /// Why it is not active, when it was given a window.
  const std::string& Error() const { return error_; }

  /// Draws one frame now and shows it (what the render phase runs). Nothing while the window is minimised.
  void RenderFrame();
  /// While off, frames are drawn (and can be read back) but the window keeps showing what it showed: a program holds
  /// the picture back until there is something to show, e.g. while a scene is being built. On by default.
  void SetPresenting(bool presenting) { presenting_ = presenting; }
  bool Presenting() const { return presenting_; }
  /// Frames shown in the window (none for a hidden window).
  std::int64_t FramesPresented() const { return framesPresented_; }
  /// Blocks until the GL work queued so far is done (timing).
  void WaitIdle() const;
  /// The last frame drawn, rows from the top; null before the first.
  std::shared_ptr<Texture2D> ReadFrame() const;
  std::int64_t FramesDrawn() const { return framesDrawn_; }
  const FrameStats& LastFrame() const { return stats_; }

  /// Chooses the faces of font collections for the language (CJK regions) and has texts laid out again.
  void SetLanguage(SystemLanguage language);
  FontLibrary& Fonts() { return *fonts_; }
  /// Textures are uploaded once; call Refresh on the cache after changing a texture's pixels.
  TextureCache& Textures() { return *textures_; }

 private:
  bool CreateResources();
  void DrawWorldTexts(const Camera& camera, const Matrix4x4& viewProjection);

  Engine& engine_;
  Window* window_;
  bool active_ = false;
  std::string error_;
  FrameHookToken hook_;
  bool hooked_ = false;
  bool shaperInstalled_ = false;
  std::shared_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<MeshCache> meshes_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<UiBatch> batch_;
  std::unique_ptr<SceneDrawer> scene_;
  std::unique_ptr<FrameTarget> target_;
  std::unique_ptr<TextQuads> text_;
  std::unique_ptr<CanvasDrawer> canvases_;
  GLuint repeatSampler_ = 0;
  GLuint clampSampler_ = 0;
  std::int64_t framesDrawn_ = 0;
  std::int64_t framesPresented_ = 0;
  bool presenting_ = true;
  FrameStats stats_;
  Renderer* previous_ = nullptr;
};

}  // namespace engine
