// The window manager's cost per frame with 30 windows registered and one of them animating, and a show of an idle
// manager that completes inside the call.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/CoreTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/canvas/Screen.h"
#include "engine/core/Engine.h"
#include "engine/diagnostics/LogCapture.h"
#include "packages/tween/TweenDriver.h"
#include "ui/UiTypes.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowsManager.h"

namespace {

constexpr int windowCount = 30;

/// Window class number N: every window class has one instance, so 30 windows need 30 classes.
template <int N>
class BenchWindow final : public Corvane::Windows::Window {
 public:
  std::string_view TypeName() const override { return "BenchWindow"; }
};

template <int... N>
void RegisterWindows(engine::TypeRegistry& registry, std::integer_sequence<int, N...>) {
  (registry.Register<BenchWindow<N>>("BenchWindow" + std::to_string(N)).template Base<Corvane::Windows::Window>(), ...);
}

/// A headless engine with the framework's types and a window manager of 30 windows (the first 3 full-screen, the
/// others pop-ups) on a window canvas with a safe area and a HUD canvas, made from templates in a folder of its own.
struct Scene {
  explicit Scene(float animationDuration) {
    engine::Screen::SetSize(1080, 1920);
    engine::EngineTypes::Register(registry);
    engine::CanvasTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    Corvane::Windows::UiTypes::Register(registry);
    RegisterWindows(registry, std::make_integer_sequence<int, windowCount>());
    engine::TypeRegistry::SetCurrent(&registry);

    root = std::filesystem::temp_directory_path() / ("leaprun-bench-windows-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Windows");
    for (int n = 0; n < windowCount; ++n) {
      const bool fullScreen = n < 3;
      const std::string rect = fullScreen ? R"({"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1}})"
                                          : R"({"sizeDelta": {"x": 600, "y": 400}})";
      std::ofstream(root / "Windows" / ("Window" + std::to_string(n) + ".json"))
          << R"({"$type": "Template", "rect": )" << rect
          << R"(, "components": [{"type": "Image"}, {"type": "BenchWindow)" << n << R"(", "fields": {"isFullScreen": )"
          << (fullScreen ? "true" : "false")
          << R"(, "closeButton": "Close"}}], "children": [{"name": "Close", "rect": {}, "components": [{"type": "Image"},)"
          << R"( {"type": "Button"}]}, {"name": "Title", "rect": {}, "components": [{"type": "Text"}]}]})";
    }
    std::ofstream(root / "WindowsManager.json")
        << R"({"$type": "Template", "components": [{"type": "WindowsManager", "fields": {"animationDuration": )"
        << animationDuration << R"(}}], "children": [)"
        << R"({"name": "Window", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"},)"
        << R"( {"type": "RootCanvas", "fields": {"type": 0, "safeAreaRect": "Window/SafeArea"}}],)"
        << R"( "children": [{"name": "SafeArea", "rect": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1}}}]},)"
        << R"({"name": "HUD", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"},)"
        << R"( {"type": "RootCanvas", "fields": {"type": 1}}]}]})";
    engine::Resources::SetRoot(root);

    const auto managerTemplate = engine::Resources::LoadChecked<engine::Template>("WindowsManager");
    manager = engine::Instantiate(*managerTemplate)->GetComponent<Corvane::Windows::WindowsManager>();
    manager->Init();  // without an application: the manager reads the resources folder itself
    if (logs.Count(engine::LogLevel::Error) != 0) throw std::runtime_error("the bench windows did not load");
    manager->Show<BenchWindow<0>>();
    engine.RunFrames(40);
  }

  ~Scene() {
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    std::filesystem::remove_all(root);
  }

  engine::LogCapture logs{true};
  engine::Engine engine;
  engine::TypeRegistry registry;
  std::filesystem::path root;
  Corvane::Windows::WindowsManager* manager = nullptr;
};

void BM_ManagerFrameWithOneWindowAnimating(benchmark::State& state) {
  // What the manager adds to a frame: its per-frame update (back key, queue) and the step of the running animation
  // (the tween of its container's scale and alpha). A pop-up opens and closes over and over, so one animation runs in
  // every frame and an action starts one every 30 frames.
  Scene scene(0.5f);
  packages::tween::TweenDriver& tweens = packages::tween::TweenDriver::Instance();
  bool open = false;
  std::int64_t animations = 0;
  for (auto _ : state) {
    if (!scene.manager->IsShowingAnimation()) {
      if (open) {
        scene.manager->Hide<BenchWindow<5>>();
      } else {
        scene.manager->Show<BenchWindow<5>>();
      }
      open = !open;
      ++animations;
    }
    scene.manager->Update();
    tweens.UpdateTweens();
  }
  state.counters["framesPerAnimation"] =
      static_cast<double>(state.iterations()) / static_cast<double>(std::max<std::int64_t>(animations, 1));
}
BENCHMARK(BM_ManagerFrameWithOneWindowAnimating)->Unit(benchmark::kMicrosecond);
// A fixed count of frames, for instruction counts that do not depend on timing: run
//   valgrind --tool=callgrind --toggle-collect='*WindowsManager::Update*' --toggle-collect='*UpdateTweens*'
//     bench_windows_manager --benchmark_filter=/iterations:3000
// and divide the instructions collected by 3000.
BENCHMARK(BM_ManagerFrameWithOneWindowAnimating)->Iterations(3000);

void BM_EngineFrameWithOneWindowAnimating(benchmark::State& state) {
  // The whole headless frame around it, UI layout included.
  Scene scene(0.5f);
  bool open = false;
  for (auto _ : state) {
    if (!scene.manager->IsShowingAnimation()) {
      if (open) {
        scene.manager->Hide<BenchWindow<5>>();
      } else {
        scene.manager->Show<BenchWindow<5>>();
      }
      open = !open;
    }
    scene.engine.Step();
  }
}
BENCHMARK(BM_EngineFrameWithOneWindowAnimating)->Unit(benchmark::kMicrosecond);

void BM_IdleShowCompletesInsideTheCall(benchmark::State& state) {
  // With no animation time a request of an idle manager runs to its end inside the call: one show and one hide of a
  // pop-up per iteration.
  Scene scene(0.0f);
  auto* window = scene.manager->GetWindow<BenchWindow<5>>();
  for (auto _ : state) {
    scene.manager->Show<BenchWindow<5>>();
    if (!window->IsShown() || scene.manager->IsShowingAnimation()) state.SkipWithError("the show did not complete");
    scene.manager->Hide<BenchWindow<5>>();
    scene.manager->Update();  // a pop-up's hide waits for the next processing of the queue
    if (window->IsShown()) state.SkipWithError("the hide did not complete");
  }
}
BENCHMARK(BM_IdleShowCompletesInsideTheCall)->Unit(benchmark::kMicrosecond);

}  // namespace
