// Frame time of a race-sized scene at 540 x 960: a track of 120 boxes, 8 racers (capsule body, sphere head, name
// label), a light, and a ranking canvas of 8 rows. The update (engine step without drawing) and the drawing are
// measured apart, then the whole frame. The drawing needs an X display (Xvfb with Mesa's software GL in CI:
// `xvfb-run -a bench_render_frame`); without one those benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/WorldText.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Window.h"

namespace {

using namespace engine;

constexpr int kRacers = 8;
constexpr int kTrackPieces = 120;

/// Runs along the track and keeps its rank row's text current.
class Runner final : public Behaviour {
  ENGINE_TYPE(Runner)
  Runner(int lane, Text* row) : lane_(lane), row_(row) {}
  void Update() override {
    distance_ += (4.0f + 0.3f * static_cast<float>(lane_)) * Time::DeltaTime();
    GetTransform()->SetPosition({static_cast<float>(lane_) - 3.5f, 1.0f + 0.5f * std::sin(distance_), distance_});
    row_->SetText(std::to_string(lane_ + 1) + ". Racer " + std::to_string(lane_) + "  " +
                  std::to_string(static_cast<int>(distance_)) + " m");
  }

 private:
  int lane_;
  Text* row_;
  float distance_ = 0.0f;
};

/// Keeps the camera behind the leader.
class Follow final : public Behaviour {
  ENGINE_TYPE(Follow)
  explicit Follow(Transform* target) : target_(target) {}
  void LateUpdate() override {
    GetTransform()->SetPosition(target_->Position() + Vector3{0.0f, 6.0f, -14.0f});
    GetTransform()->LookAt(target_->Position());
  }

 private:
  Transform* target_;
};

void BuildScene() {
  Screen::SetSize(540, 960);
  auto ground = std::make_shared<Material>(Color{0.35f, 0.75f, 0.4f, 1.0f});
  auto side = std::make_shared<Material>(Color{0.95f, 0.95f, 0.95f, 1.0f});
  for (int i = 0; i < kTrackPieces; ++i) {
    GameObject* piece = PrimitiveMesh::CreateObject(PrimitiveType::Box, "Track");
    piece->GetTransform()->SetPosition({i % 3 == 1 ? 0.0f : (i % 3 == 0 ? -5.0f : 5.0f), 0.0f, 4.0f * (i / 3)});
    piece->GetTransform()->SetLocalScale(i % 3 == 1 ? Vector3{9.0f, 0.5f, 4.0f} : Vector3{1.0f, 1.5f, 4.0f});
    piece->GetComponent<MeshRenderer>()->SetSharedMaterial(i % 3 == 1 ? ground : side);
  }
  auto* light = GameObject::Create("Sun")->AddComponent<Light>();
  light->GetTransform()->SetEulerAngles({50.0f, -30.0f, 0.0f});

  GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
  canvasObject->AddComponent<Canvas>();
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});

  Transform* leader = nullptr;
  for (int lane = 0; lane < kRacers; ++lane) {
    GameObject* row = GameObject::Create<RectTransform>("Row", canvasObject->GetTransform());
    auto* rowRect = static_cast<RectTransform*>(row->GetTransform());
    rowRect->SetSizeDelta({420, 70});
    rowRect->SetAnchoredPosition({-300, 800.0f - 80.0f * static_cast<float>(lane)});
    row->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.6f});
    GameObject* label = GameObject::Create<RectTransform>("Label", row->GetTransform());
    static_cast<RectTransform*>(label->GetTransform())->SetSizeDelta({400, 60});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(36);

    GameObject* racer = PrimitiveMesh::CreateObject(PrimitiveType::Capsule, "Racer");
    racer->GetComponent<MeshRenderer>()->GetMaterial()->color = Color::HSVToRGB(lane / 8.0f, 0.7f, 0.9f);
    GameObject* head = PrimitiveMesh::CreateObject(PrimitiveType::Sphere, "Head", racer->GetTransform());
    head->GetTransform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
    head->GetTransform()->SetLocalScale({0.7f, 0.7f, 0.7f});
    GameObject* name = GameObject::Create("Name", racer->GetTransform());
    name->GetTransform()->SetLocalPosition({0.0f, 2.2f, 0.0f});
    auto* tag = name->AddComponent<WorldText>();
    tag->SetText("Racer " + std::to_string(lane));
    tag->SetFontSize(0.5f);
    racer->AddComponent<Runner>(lane, text);
    leader = racer->GetTransform();
  }
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<Camera>()->SetBackgroundColor({0.45f, 0.7f, 0.95f, 1.0f});
  cameraObject->AddComponent<Follow>(leader);
}

std::unique_ptr<Window> OpenWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "x11", 0);  // measure under X (Xvfb), not SDL's display-less driver
  Window::Options options;
  options.hidden = true;
  std::string error;
  auto window = Window::Open(options, &error);
  if (!window) state.SkipWithError(("no display: " + error).c_str());
  return window;
}

// The engine's frame without drawing: behaviours, layout of the ranking canvas.
void BM_UpdateFrame(benchmark::State& state) {
  Log::SetStderrMuted(true);
  Engine engine;
  BuildScene();
  engine.RunFrames(2);
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_UpdateFrame)->Unit(benchmark::kMicrosecond);

// Drawing one frame of the scene as it stands (meshes, labels, canvas), waiting for the GL to finish.
void BM_RenderFrame(benchmark::State& state) {
  Log::SetStderrMuted(true);
  Engine engine;
  auto window = OpenWindow(state);
  if (!window) return;
  Renderer renderer(engine, window.get());
  BuildScene();
  engine.RunFrames(2);
  for (auto _ : state) {
    renderer.RenderFrame();
    renderer.WaitIdle();
  }
  state.counters["draw_calls"] = renderer.LastFrame().meshDrawCalls + renderer.LastFrame().uiDrawCalls;
  state.SetLabel(window->GlRenderer());
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The whole frame: update, then drawing in the render phase.
void BM_WholeFrame(benchmark::State& state) {
  Log::SetStderrMuted(true);
  Engine engine;
  auto window = OpenWindow(state);
  if (!window) return;
  Renderer renderer(engine, window.get());
  BuildScene();
  engine.RunFrames(2);
  for (auto _ : state) {
    engine.Step();
    renderer.WaitIdle();
  }
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
