/*
 * Draws a frame into an off-screen target and copies it to the window when that is shown. The
 * constructor builds the GL objects, installs a text shaper that shares the font library with the
 * glyph atlas, and hooks RenderFrame into the engine's render phase. A frame goes camera by
 * camera, with the scene first, then world texts and world-space canvases, then that camera's
 * screen canvases; overlays come last, over everything. The window has to outlive the renderer,
 * which deletes its GL objects through it.
 */
#include "engine/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/FontMaterial.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/TextLayout.h"
#include "engine/canvas/WorldText.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/CanvasDrawer.h"
#include "engine/render/gl/FontLibrary.h"
#include "engine/render/gl/FrameTarget.h"
#include "engine/render/gl/FreeTypeShaper.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/SceneDrawer.h"
#include "engine/render/gl/TextQuads.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/gl/UiBatch.h"
#include "engine/render/gl/Window.h"

namespace engine {

namespace {

Renderer* current = nullptr;

constexpr std::int64_t kPruneEvery = 300;  // frames between sweeps of the GPU caches

/// Framebuffer pixels covered by one local unit along the local y axis, or 0 when the point is behind the camera.
float ProjectedPixelsPerUnit(const Matrix4x4& toWorld, const Matrix4x4& viewProjection, int width, int height) {
  // Maps a local point to framebuffer pixels: clip x 1 with w 2 gives 0.5, and in an 800-pixel
  // width (0.5 + 1) * 0.5 * 800 = 600.
  auto project = [&](const Vector3& local, bool& visible) {
    const Vector3 world = toWorld.MultiplyPoint3x4(local);
    const Vector4 clip = viewProjection * Vector4(world.x, world.y, world.z, 1.0f);
    // At or behind the eye w is zero or negative, and the division would blow up or mirror the
    // point.
    visible = clip.w > 1e-6f;
    const float w = visible ? clip.w : 1.0f;
    return Vector2{(clip.x / w + 1.0f) * 0.5f * static_cast<float>(width),
                   (clip.y / w + 1.0f) * 0.5f * static_cast<float>(height)};
  };
  bool originVisible = false;
  bool upVisible = false;
  const Vector2 origin = project(Vector3::zero, originVisible);
  const Vector2 up = project(Vector3::up, upVisible);
  if (!originVisible || !upVisible) return 0.0f;
  // Measured at the object's origin: (400, 300) and (400, 350) give 50 pixels per unit.
  // Perspective makes it differ elsewhere on the text.
  return (up - origin).Magnitude();
}

/// The camera that draws a screen-space-camera canvas, or null.
Camera* CameraOf(const Canvas& canvas) {
  GameObject* object = canvas.WorldCamera();
  return object ? object->GetComponent<Camera>() : nullptr;
}

/// True for a canvas drawn over every camera's picture: an overlay, or a screen-space-camera canvas without an
/// active camera.
bool DrawnAsOverlay(const Canvas& canvas) {
  const RenderMode mode = canvas.GetRenderMode();
  if (mode == RenderMode::ScreenSpaceOverlay) return true;
  if (mode != RenderMode::ScreenSpaceCamera) return false;
  const Camera* camera = CameraOf(canvas);
  // Without this fallback, a canvas whose camera is missing or switched off would match no camera
  // pass and vanish.
  return !camera || !camera->IsActiveAndEnabled();
}

}  // namespace

// Without a window the object stays inert: no fonts, no hook, and RenderFrame returns at once. The
// same inactive state follows when the resources cannot be created.
Renderer::Renderer(Engine& engine, Window* window) : engine_(engine), window_(window) {
  if (!window_) return;
  fonts_ = std::make_shared<FontLibrary>();
  fonts_->SetLanguage(Application::SystemLanguage());
  if (!CreateResources()) {
    Log::Error("renderer: {}", error_);
    return;
  }
  active_ = true;
  // The earlier renderer is remembered so that the destructor can make it current again.
  previous_ = current;
  current = this;
  if (fonts_->Ready()) {
    CanvasSystem::Current().SetShaper(std::make_unique<FreeTypeShaper>(fonts_));
    shaperInstalled_ = true;
  } else {
    Log::Warning("renderer: no font could be opened; texts are measured with fixed advances and not drawn");
  }
  hook_ = engine_.AddFrameHook(FramePhase::Render, [this] { RenderFrame(); });
  hooked_ = true;
}

// The hook goes first because its callback holds this pointer.
Renderer::~Renderer() {
  if (hooked_) engine_.RemoveFrameHook(hook_);
  if (shaperInstalled_ && Engine::HasCurrent() && &Engine::Current() == &engine_) {
    CanvasSystem::Current().SetShaper(nullptr);
  }
  if (current == this) current = previous_;
  // The samplers are created after the last step that can fail, so active_ also tells that they
  // exist.
  if (active_) {
    const GlApi& gl = window_->Gl();
    gl.DeleteSamplers(1, &repeatSampler_);
    gl.DeleteSamplers(1, &clampSampler_);
  }
  // Users are destroyed before what they refer to: the canvas drawer before the text quads, batch
  // and textures, the scene before meshes and textures.
  canvases_.reset();
  text_.reset();
  target_.reset();
  scene_.reset();
  batch_.reset();
  atlas_.reset();
  meshes_.reset();
  textures_.reset();
}

Renderer* Renderer::Current() { return current; }

// Order matters, as later objects take references to earlier ones. On failure error_ holds the
// reason, and the parts already built stay until the destructor.
bool Renderer::CreateResources() {
  const GlApi& gl = window_->Gl();
  textures_ = std::make_unique<TextureCache>(gl);
  meshes_ = std::make_unique<MeshCache>(gl);
  atlas_ = std::make_unique<GlyphAtlas>(gl, *fonts_);
  batch_ = UiBatch::Build(gl, &error_);
  if (!batch_) return false;
  scene_ = SceneDrawer::Build(gl, *meshes_, *textures_, &error_);
  if (!scene_) return false;
  target_ = std::make_unique<FrameTarget>(gl);
  if (!target_->Resize(window_->Width(), window_->Height())) {
    error_ = "the off-screen framebuffer is incomplete";
    return false;
  }
  text_ = std::make_unique<TextQuads>(*fonts_, *atlas_);
  canvases_ = std::make_unique<CanvasDrawer>(*batch_, *textures_, *text_);
  gl.GenSamplers(1, &repeatSampler_);
  gl.GenSamplers(1, &clampSampler_);
  for (GLuint sampler : {repeatSampler_, clampSampler_}) {
    gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The scene tiles its textures, while UI and glyphs are clamped so that their edges do not
    // blend with the opposite side.
    const GLint wrap = sampler == repeatSampler_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
  }
  return true;
}

// The atlas and the shaper share fonts_, so drawing and measuring switch faces together.
void Renderer::SetLanguage(SystemLanguage language) {
  if (!fonts_) return;
  fonts_->SetLanguage(language);
  if (shaperInstalled_) CanvasSystem::Current().SetShaper(std::make_unique<FreeTypeShaper>(fonts_));
}

void Renderer::RenderFrame() {
  // Skipped frames count neither as drawn nor presented, and stats_ keeps the last drawn frame's
  // numbers.
  if (!active_ || window_->IsMinimised()) return;
  const GlApi& gl = window_->Gl();
  const int width = window_->Width();
  const int height = window_->Height();
  if (!target_->Resize(width, height)) return;
  target_->Bind();
  gl.Viewport(0, 0, width, height);
  // Clears obey the scissor rectangle and the depth mask, so both are reset before the first
  // clear.
  gl.Disable(GL_SCISSOR_TEST);
  gl.DepthMask(GL_TRUE);
  stats_ = FrameStats{};
  scene_->ResetCounters();
  batch_->ResetCounters();
  canvases_->ResetCounters();

  const std::vector<Canvas*> canvases = CanvasSystem::Current().DrawOrder();
  // Screen-space canvases are laid out in screen pixels; the screen normally is the window, and when something set
  // it to another size the UI is scaled onto the window rather than cut.
  const bool screenHasArea = Screen::Width() > 0 && Screen::Height() > 0;
  const float screenWidth = static_cast<float>(screenHasArea ? Screen::Width() : width);
  const float screenHeight = static_cast<float>(screenHasArea ? Screen::Height() : height);
  // With a screen of 1600 by 1200 and a window of 800 by 600, the projection spans 1600 units over
  // 800 pixels, so the UI shrinks to half and still fills the window.
  const Matrix4x4 pixels = Matrix4x4::Ortho(0.0f, screenWidth, 0.0f, screenHeight, -10000.0f, 10000.0f);
  // Under an overlay that paints the whole window opaquely (a loading screen) the cameras' pictures would not show,
  // so they are not drawn.
  const bool hidden = std::any_of(canvases.begin(), canvases.end(), [&](const Canvas* canvas) {
    return DrawnAsOverlay(*canvas) && canvases_->CoversOpaquely(*canvas, pixels, width, height);
  });
  const std::vector<Camera*> cameras = hidden ? std::vector<Camera*>() : Camera::AllCameras();
  // No camera will clear the target in this case, and the previous frame would show through.
  if (cameras.empty()) {
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  for (Camera* camera : cameras) {
    ++stats_.cameras;
    switch (camera->ClearFlags()) {
      // A skybox camera gets its plain background colour, like a solid one.
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor: {
        const Color background = camera->BackgroundColor();
        gl.ClearColor(background.r, background.g, background.b, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
      }
      // Keeps the colours drawn by earlier cameras and lets this one draw over them regardless of
      // their depth.
      case CameraClearFlags::Depth:
        gl.Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    // Points are multiplied on the right, so the view matrix applies first and the projection
    // second.
    const Matrix4x4 viewProjection = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
    // A bound sampler overrides the filter and wrap settings of whatever texture is on unit 0.
    gl.BindSampler(0, repeatSampler_);
    scene_->Draw(*camera, viewProjection);

    gl.BindSampler(0, clampSampler_);
    batch_->Begin(viewProjection, true);
    DrawWorldTexts(*camera, viewProjection);
    for (const Canvas* canvas : canvases) {
      if (canvas->GetRenderMode() == RenderMode::WorldSpace && camera->DrawsLayer(canvas->GetGameObject()->Layer())) {
        canvases_->Draw(*canvas, viewProjection, width, height);
      }
    }
    batch_->End();

    batch_->Begin(pixels, false);
    for (const Canvas* canvas : canvases) {
      // A canvas whose camera is inactive is left to the overlay pass below.
      if (canvas->GetRenderMode() == RenderMode::ScreenSpaceCamera && CameraOf(*canvas) == camera) {
        canvases_->Draw(*canvas, pixels, width, height);
      }
    }
    batch_->End();
  }

  gl.BindSampler(0, clampSampler_);
  batch_->Begin(pixels, false);
  for (const Canvas* canvas : canvases) {
    if (DrawnAsOverlay(*canvas)) canvases_->Draw(*canvas, pixels, width, height);
  }
  batch_->End();
  // Returns unit 0 to the textures' own sampling settings.
  gl.BindSampler(0, 0);

  stats_.meshDrawCalls = scene_->DrawCalls();
  stats_.shadowDrawCalls = scene_->ShadowDrawCalls();
  stats_.uiDrawCalls = batch_->DrawCalls();
  stats_.graphics = canvases_->Graphics();
  // A hidden window still gets its frame drawn off-screen, so ReadFrame works without presenting.
  if (!window_->IsHidden() && presenting_) {
    target_->BlitToWindow(width, height);
    window_->SwapBuffers();
    ++framesPresented_;
  }
  ++framesDrawn_;
  if (framesDrawn_ % kPruneEvery == 0) {
    // Sweeping at frames 300, 600 and so on bounds how long buffers of destroyed objects linger
    // while frames are drawn.
    textures_->Prune();
    meshes_->Prune();
  }
}

void Renderer::DrawWorldTexts(const Camera& camera, const Matrix4x4& viewProjection) {
  const TextShaper& shaper = CanvasSystem::Current().Shaper();
  for (WorldText* label : engine_.FindObjectsOfType<WorldText>()) {
    if (!label->Enabled() || label->GetText().empty() || !camera.DrawsLayer(label->GetGameObject()->Layer())) {
      continue;
    }
    const FontAsset* font = label->Font().get();
    if (!font && label->Material()) font = label->Material()->font.get();
    // The size is given per line: scale the font so one line is that high.
    const float lineHeightEm = shaper.Metrics(font, 1.0f).lineHeight;
    // With a line height of 1.25 em, a label size of 1 gives a font size of 0.8. A font without a
    // line height uses the label's size unchanged and avoids dividing by zero.
    const float size = lineHeightEm > 0.0f ? label->FontSize() / lineHeightEm : label->FontSize();
    const Matrix4x4& toWorld = label->GetTransform()->LocalToWorldMatrix();
    const float pixelsPerUnit = ProjectedPixelsPerUnit(toWorld, viewProjection, window_->Width(), window_->Height());
    // The label's origin or the point one unit above it is behind the camera, or both land on the
    // same pixel position.
    if (pixelsPerUnit <= 0.0f) continue;
    // Glyphs are rendered near their size on screen: size 0.8 at 50 pixels per unit gives 40. The
    // limits keep distant text from rounding to 0 and close text from asking for huge bitmaps.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit)), 4, 200);

    const RichText parsed = label->Parsed();
    TextLayoutSettings settings;
    settings.font = font;
    settings.fontSize = size;
    settings.alignment = label->Alignment();
    // The rect has no area and merely marks the label's local origin, so there is no width to
    // break lines at.
    settings.wrap = false;
    settings.rect = Rect(0.0f, 0.0f, 0.0f, 0.0f);
    const TextLayoutResult layout = TextLayout::Layout(parsed, shaper, settings);
    TextStyle style;
    style.font = font;
    style.fontSize = size;
    style.color = label->GetColor();
    style.material = label->Material().get();
    text_->Emit(parsed, layout, style, toWorld, pixelSize, *batch_);
    ++stats_.worldTexts;
  }
}

void Renderer::WaitIdle() const {
  // Blocks until the GPU has finished the commands issued so far.
  if (active_) window_->Gl().Finish();
}

std::shared_ptr<Texture2D> Renderer::ReadFrame() const {
  // The target exists from construction on, so its own null check would let through a buffer that
  // no frame was drawn into.
  if (!active_ || framesDrawn_ == 0) return nullptr;
  return target_->Read();
}

}  // namespace engine
