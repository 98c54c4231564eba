// A 10,000-row scrolling list: laying it out, and the frames of a fling across it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/core/Engine.h"
#include "engine/diagnostics/LogCapture.h"
#include "ui/lists/Element.h"
#include "ui/lists/ElementFor.h"
#include "ui/lists/InfiniteElementSet.h"

namespace {

using namespace engine;
using Corvane::Utils::UI::Element;
using Corvane::Utils::UI::ElementFor;
using Corvane::Utils::UI::InfiniteElementSet;

/// A leaderboard-like row: a background image and a label showing the bound name.
class NameRow final : public ElementFor<std::string> {
  ENGINE_TYPE(NameRow)

  void Describe(FieldVisitor& visitor) override {
    ElementFor::Describe(visitor);
    visitor.Field("label", label);
  }
  ObjectRef<Text> label;

 protected:
  void OnClicked() override {}
  void OnSetUp(const std::string& value) override {
    if (Text* text = label.Get()) text->SetText(value);
  }
};

RectTransform* Node(const std::string& name, Transform* parent, Vector2 size) {
  auto* rect = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->GetTransform());
  rect->SetSizeDelta(size);
  return rect;
}

/// A 1000-unit viewport over 90-unit rows with a spacing of 10: eleven rows in use.
struct Scene {
  LogCapture logs{true};
  TypeRegistry registry;
  Engine engine;
  InfiniteElementSet* list = nullptr;
  RectTransform* content = nullptr;
  std::vector<std::string> names;

  explicit Scene(int rows) {
    EngineTypes::Register(registry);
    CanvasTypes::Register(registry);
    registry.Register<Element>();
    registry.Register<NameRow>().Base<Element>();
    TypeRegistry::SetCurrent(&registry);
    Screen::SetSize(1080, 1920);
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* viewport = Node("Viewport", canvas->GetTransform(), {1000, 1000});
    content = Node("Content", viewport, {1000, 0});
    content->SetPivot({0.5f, 1.0f});
    RectTransform* row = Node("Row", content, {1000, 90});
    row->GetGameObject()->AddComponent<Image>();
    RectTransform* label = Node("Label", row, {900, 80});
    auto* rowClass = row->GetGameObject()->AddComponent<NameRow>();
    rowClass->label = label->GetGameObject()->AddComponent<Text>();
    auto* scroll = viewport->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    list = viewport->GetGameObject()->AddComponent<InfiniteElementSet>();
    list->SetTemplate(rowClass);
    list->SetSpacing(10);
    list->SetScrollRect(scroll);
    for (int i = 0; i < rows; ++i) names.push_back("Player " + std::to_string(i));
    list->SetUp<NameRow, std::string>(names);
    list->UpdateElements();
  }
  ~Scene() { TypeRegistry::SetCurrent(nullptr); }
};

void BM_ScrollingListLayOut(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.list->SetUp<NameRow, std::string>(scene.names);
    scene.list->UpdateElements();
  }
  state.counters["pooledRows"] = static_cast<double>(scene.list->PoolSize());
}
BENCHMARK(BM_ScrollingListLayOut)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);

/// One frame of a fling: the content moves `state.range(1)` units, the list re-binds the rows that crossed an edge
/// and the canvas lays out again. The fling turns at either end of the list.
void BM_ScrollingListFlingFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const float end = scene.content->SizeDelta().y - 1000.0f;
  float speed = static_cast<float>(state.range(1));
  float y = 0.0f;
  for (auto _ : state) {
    y += speed;
    if (y < 0.0f || y > end) {
      speed = -speed;
      y += 2.0f * speed;
    }
    scene.content->SetAnchoredPosition({0.0f, y});
    scene.list->UpdateElements();
    CanvasSystem::Current().UpdateLayout();
  }
  state.counters["pooledRows"] = static_cast<double>(scene.list->PoolSize());
}
// 150 units a frame is a brisk fling (9,000 units a second at 60 frames); 1,500 crosses a whole viewport each frame.
BENCHMARK(BM_ScrollingListFlingFrame)
    ->Args({100, 150})
    ->Args({10'000, 150})
    ->Args({10'000, 1'500})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
