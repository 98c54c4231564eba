/*
 * Builds canvas trees for tests, finds nodes in them by path and feeds touches and keys into the
 * engine's input. Paths are resolved against the live object list on each call, and coordinates
 * come from a layout pass made just before they are read. Input is injected and then followed by a
 * frame, so the engine handles a press and its release in separate frames. The dump walks the
 * canvases in draw order and carries alpha down from parent to child.
 */
#include "support/CanvasFixture.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Screen.h"
#include "engine/input/InputSystem.h"

namespace testing_support {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// The base constructor has already made the engine here. The screen equals the reference
// resolution set in `MakeCanvas`, so one canvas unit is one pixel until a test changes the screen
// size.
CanvasFixture::CanvasFixture() { engine::Screen::SetSize(1080, 1920); }

GameObject* CanvasFixture::MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* object = GameObject::Create<RectTransform>(name);
  auto* canvas = object->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = object->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  canvas->UpdateRootRect();
  return object;
}

GameObject* CanvasFixture::MakeNode(const std::string& name, GameObject* parent, Vector2 size,
                                    Vector2 anchoredPosition) {
  // A null parent makes a root object, whose name can then begin a path for `Find`.
  GameObject* object = GameObject::Create<RectTransform>(name, parent ? parent->GetTransform() : nullptr);
  auto* rect = static_cast<RectTransform*>(object->GetTransform());
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(anchoredPosition);
  return object;
}

void CanvasFixture::Stretch(GameObject* node, Vector2 offsetMin, Vector2 offsetMax) {
  auto* rect = static_cast<RectTransform*>(node->GetTransform());
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin(offsetMin);
  rect->SetOffsetMax(offsetMax);
}

// Splits at the first slash: "Canvas/Menu/Play" looks for a root "Canvas" and then "Menu/Play"
// below it. If several roots share the name, one that lacks the rest of the path is passed over
// for the next.
GameObject* CanvasFixture::Find(std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (GameObject* object : Engine().AllObjects()) {
    if (object->GetTransform()->Parent() || object->Name() != rootName) continue;
    if (slash == std::string_view::npos) return object;
    if (engine::Transform* found = object->GetTransform()->Find(path.substr(slash + 1))) return found->GetGameObject();
  }
  ADD_FAILURE() << "no object at " << path;
  return nullptr;
}

RectTransform* CanvasFixture::RectOf(std::string_view path) {
  GameObject* object = Find(path);
  return object ? dynamic_cast<RectTransform*>(object->GetTransform()) : nullptr;
}

void CanvasFixture::Layout() { engine::CanvasSystem::Current().UpdateLayout(); }

engine::Rect CanvasFixture::ScreenRect(std::string_view path) {
  Layout();
  RectTransform* rect = RectOf(path);
  return rect ? rect->WorldRect() : engine::Rect::zero;
}

bool CanvasFixture::Tap(std::string_view path) {
  // Checked first because `ScreenRect` gives a zero rectangle for a missing node, and the touch
  // would then land at the origin.
  if (!RectOf(path)) return false;
  TapAt(ScreenRect(path).Center());
  return true;
}

void CanvasFixture::TapAt(Vector2 screenPoint) {
  Engine().Input().InjectTouch(0, screenPoint, engine::TouchPhase::Began);
  Step();
  Engine().Input().InjectTouch(0, screenPoint, engine::TouchPhase::Ended);
  Step();
}

void CanvasFixture::Drag(Vector2 from, Vector2 to, int steps) {
  Engine().Input().InjectTouch(0, from, engine::TouchPhase::Began);
  Step();
  for (int i = 1; i <= steps; ++i) {
    // From x = 0 to x = 100 in 5 steps the moves land on 20, 40, 60, 80 and 100. With zero steps
    // the loop is skipped, so nothing is divided by zero and the finger goes down and lifts at
    // `to`.
    const Vector2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
    Engine().Input().InjectTouch(0, at, engine::TouchPhase::Moved);
    Step();
  }
  Engine().Input().InjectTouch(0, to, engine::TouchPhase::Ended);
  Step();
}

void CanvasFixture::PressBack() {
  Engine().Input().InjectKeyDown(engine::KeyCode::Escape);
  Step();
  Engine().Input().InjectKeyUp(engine::KeyCode::Escape);
  Step();
}

namespace {

// `state` is passed by value, so a group's alpha reaches its own subtree and leaves the siblings
// alone.
void DumpNode(engine::Transform* node, const std::string& parentPath, engine::CanvasGroup::State state, bool isRoot,
              std::string& out) {
  GameObject* object = node->GetGameObject();
  if (!object->ActiveSelf()) return;
  for (const engine::Canvas* canvas : object->GetComponents<engine::Canvas>()) {
    // A nested canvas with its own sorting is left to its own turn in the draw order, where
    // `isRoot` lets it through. Without this it would be listed under its parent as well.
    if (!canvas->Enabled() || (!isRoot && canvas->OverrideSorting())) return;
  }
  for (const engine::CanvasGroup* group : object->GetComponents<engine::CanvasGroup>()) {
    if (group->Enabled()) state = group->Apply(state);
  }
  if (state.alpha <= 0.0f) return;
  const std::string path = parentPath.empty() ? object->Name() : parentPath + "/" + object->Name();
  // A node without a rect transform gets no line, yet its children are still visited.
  if (auto* rect = dynamic_cast<RectTransform*>(node)) {
    const engine::Rect r = rect->WorldRect();
    std::string line =
        fmt::format("{} ({:.0f},{:.0f} {:.0f}x{:.0f}) a={:.2f}", path, r.x, r.y, r.width, r.height, state.alpha);
    for (const engine::Graphic* graphic : object->GetComponents<engine::Graphic>()) {
      if (!graphic->Enabled()) continue;
      if (const std::string summary = graphic->Summary(); !summary.empty()) line += " " + summary;
    }
    out += line + "\n";
  }
  for (int i = 0; i < node->ChildCount(); ++i) DumpNode(node->GetChild(i), path, state, false, out);
}

// Climbs from the parent to the root, putting each name in front: for Play under Menu under Canvas
// the result is "Canvas/Menu". A root gives an empty string, and `DumpNode` then starts the path
// with the node's own name.
std::string PathOf(engine::Transform* node) {
  std::string path;
  for (engine::Transform* t = node->Parent(); t; t = t->Parent())
    path = t->GetGameObject()->Name() + (path.empty() ? "" : "/" + path);
  return path;
}

}  // namespace

std::string CanvasFixture::DumpVisibleTree() {
  Layout();
  std::string out;
  for (engine::Canvas* canvas : engine::CanvasSystem::Current().DrawOrder()) {
    engine::CanvasGroup::State inherited;
    if (engine::Transform* parent = canvas->GetTransform()->Parent()) {
      // The walk starts at this canvas and never passes the groups above it, so their combined
      // state has to be fetched here.
      inherited = engine::CanvasGroup::StateOf(*parent->GetGameObject());
    }
    DumpNode(canvas->GetTransform(), PathOf(canvas->GetTransform()), inherited, true, out);
  }
  return out;
}

}  // namespace testing_support
