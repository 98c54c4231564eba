// Layout and hit-testing of a 500-node canvas, as one frame of the UI does them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/UiRaycaster.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "engine/core/Engine.h"
#include "engine/diagnostics/LogCapture.h"
#include "engine/input/InputSystem.h"

namespace {

using namespace engine;

// Builds a screen of panels, rows and labels and times layout passes, raycasts and whole frames on
// it. Node makes each panel, row and label; its cast holds because the object is created with a
// RectTransform as its transform. Scene builds the tree and lays it out once in its constructor,
// so the benchmarks start from a settled layout and do not time the first pass. They then change
// row heights through the `rows` pointers, which do not own the rows and are good only while the
// scene lives.
RectTransform* Node(const std::string& name, Transform* parent, Vector2 size) {
  auto* rect = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->GetTransform());
  rect->SetSizeDelta(size);
  return rect;
}

/// 1 canvas, 9 list panels with a vertical layout group, 27 rows each (row image + button, label text): 500 nodes.
struct Scene {
  // Declared before the engine, so it is built first and destroyed last, and covers the engine's
  // own start and shutdown.
  LogCapture logs{true};
  Engine engine;
  std::vector<RectTransform*> rows;

  Scene() {
    Screen::SetSize(1080, 1920);
    GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    int nodes = 1;
    for (int p = 0; p < 9; ++p) {
      RectTransform* panel = Node("Panel" + std::to_string(p), canvasObject->GetTransform(), {340, 600});
      // Three columns at x -360, 0 and 360 and three lines at y 620, 0 and -620, which leaves 20
      // units between panels of 340 by 600. Panel 5 lands at (360, 0).
      panel->SetAnchoredPosition(
          {static_cast<float>(p % 3) * 360.0f - 360.0f, static_cast<float>(p / 3) * -620.0f + 620.0f});
      panel->GetGameObject()->AddComponent<CanvasGroup>();
      auto* layout = panel->GetGameObject()->AddComponent<VerticalLayoutGroup>();
      layout->SetSpacing(2);
      layout->SetPadding({4, 4, 4, 4});
      ++nodes;
      // A panel adds 1 + 27 * 2 = 55 nodes, so the count ends at 496 and the bound of 500 does not
      // cut a panel short. The benchmarks rely on this: they step by 27 and wrap at 243 rows.
      for (int r = 0; r < 27 && nodes < 500; ++r) {
        RectTransform* row = Node("Row" + std::to_string(r), panel, {330, 20});
        row->GetGameObject()->AddComponent<Image>();
        row->GetGameObject()->AddComponent<Button>();
        RectTransform* label = Node("Label", row, {0, 0});
        // Anchors on the parent's corners with a zero size delta make the label fill its row.
        label->SetAnchors({0, 0}, {1, 1});
        label->GetGameObject()->AddComponent<Text>()->SetText("Player " + std::to_string(r));
        rows.push_back(row);
        nodes += 2;
      }
    }
    CanvasSystem::Current().UpdateLayout();
  }
};

void BM_CanvasLayoutAfterChange(benchmark::State& state) {
  Scene scene;
  int i = 0;
  for (auto _ : state) {
    // One row per panel changes height, so every layout group lays out again.
    for (std::size_t p = 0; p < scene.rows.size(); p += 27) {
      // Alternating heights make each pass after the first a real change; the first sets the 20
      // the row already has.
      scene.rows[p]->SetSizeDelta({330, (i & 1) ? 24.0f : 20.0f});
    }
    CanvasSystem::Current().UpdateLayout();
    ++i;
  }
}
BENCHMARK(BM_CanvasLayoutAfterChange)->Unit(benchmark::kMicrosecond);

void BM_CanvasLayoutUnchanged(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) CanvasSystem::Current().UpdateLayout();
}
BENCHMARK(BM_CanvasLayoutUnchanged)->Unit(benchmark::kMicrosecond);

void BM_CanvasHitTest(benchmark::State& state) {
  Scene scene;
  // Measured from the screen's centre, the first three points fall on panels and (10, 10) lies
  // outside them all.
  const Vector2 points[] = {{200, 1500}, {540, 960}, {900, 300}, {10, 10}};
  for (auto _ : state) {
    for (const Vector2& point : points) benchmark::DoNotOptimize(UiRaycaster::Raycast(point));
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_CanvasHitTest)->Unit(benchmark::kMicrosecond);

void BM_CanvasFrame(benchmark::State& state) {
  // A whole engine frame with the canvas: a tap every other frame, layout after a change.
  Scene scene;
  int i = 0;
  for (auto _ : state) {
    // 243 is odd, so a row gets the other height on its next turn: row 0 is set to 20 at i = 0 and
    // to 24 at i = 243.
    scene.rows[static_cast<std::size_t>(i % 243)]->SetSizeDelta({330, (i & 1) ? 24.0f : 20.0f});
    // One tap spans two frames, with the same finger and point, and each half is injected before
    // the Step that handles it.
    if (i % 2 == 0) scene.engine.Input().InjectTouch(0, {200, 1500}, TouchPhase::Began);
    if (i % 2 == 1) scene.engine.Input().InjectTouch(0, {200, 1500}, TouchPhase::Ended);
    scene.engine.Step();
    ++i;
  }
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
