/*
 * Owns the screen values, text shaper and canvas registry that the UI shares, and drives its
 * layout and pointer events. Current creates the system on demand and installs a hook that runs
 * UpdateLayout in the layout phase. Setters and MarkLayoutDirty only raise a flag; UpdateLayout
 * lowers it, sizes the canvases from DrawOrder and then walks each root's tree from parent to
 * child.
 */
#include "engine/canvas/CanvasSystem.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/FixedAdvanceShaper.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Screen.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
ObjectRef<CanvasSystem>& Instance() {
  static ObjectRef<CanvasSystem> instance;
  return instance;
}
}  // namespace

void MarkLayoutDirty() {
  // Goes through Instance rather than Current, so marking never creates a system. No request is
  // lost by that, because a new system starts out dirty.
  if (CanvasSystem* system = Instance().Get()) system->layoutDirty_ = true;
}

CanvasSystem::CanvasSystem()
    : screenWidth_(Screen::defaultWidth),
      screenHeight_(Screen::defaultHeight),
      safeArea_(0.0f, 0.0f, static_cast<float>(Screen::defaultWidth), static_cast<float>(Screen::defaultHeight)),
      dpi_(Screen::defaultDpi),
      shaper_(std::make_unique<FixedAdvanceShaper>()) {}

CanvasSystem::~CanvasSystem() = default;

CanvasSystem& CanvasSystem::Current() {
  ObjectRef<CanvasSystem>& instance = Instance();
  if (!instance) {
    GameObject* host = GameObject::Create("CanvasSystem");
    Object::DontDestroyOnLoad(host);
    CanvasSystem* system = host->AddComponent<CanvasSystem>();
    system->Install();
    instance = system;
  }
  return *instance.Get();
}

void CanvasSystem::Install() {
  if (hooked_) return;
  // The hook captures a reference instead of this, so a call that comes after the system is gone
  // finds null and does nothing.
  ObjectRef<CanvasSystem> self(this);
  layoutHook_ = Engine::Current().AddFrameHook(FramePhase::Layout, [self] {
    if (CanvasSystem* system = self.Get()) system->UpdateLayout();
  });
  hooked_ = true;
}

void CanvasSystem::OnDestroy() {
  if (hooked_ && Engine::HasCurrent()) Engine::Current().RemoveFrameHook(layoutHook_);
  hooked_ = false;
}

void CanvasSystem::SetScreenSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Must be worked out before the size fields change. A safe area that covered the old screen
  // grows or shrinks with it, while any other keeps its edges, clamped to the new size.
  const bool fullSafeArea =
      safeArea_ == Rect(0.0f, 0.0f, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
  screenWidth_ = width;
  screenHeight_ = height;
  if (fullSafeArea) {
    safeArea_ = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  } else {
    SetScreenSafeArea(safeArea_);
  }
  layoutDirty_ = true;
  for (Canvas* canvas : DrawOrder()) canvas->UpdateRootRect();
}

void CanvasSystem::SetScreenSafeArea(const Rect& area) {
  const float xMin = std::clamp(area.XMin(), 0.0f, static_cast<float>(screenWidth_));
  const float yMin = std::clamp(area.YMin(), 0.0f, static_cast<float>(screenHeight_));
  // The clamped xMin is the lower bound here, which keeps the width from going negative. On a
  // screen 800 wide, an area from 900 to 1000 becomes 800 to 800, with width 0.
  const float xMax = std::clamp(area.XMax(), xMin, static_cast<float>(screenWidth_));
  const float yMax = std::clamp(area.YMax(), yMin, static_cast<float>(screenHeight_));
  safeArea_ = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
  layoutDirty_ = true;
}

void CanvasSystem::SetShaper(std::unique_ptr<TextShaper> shaper) {
  shaper_ = shaper ? std::move(shaper) : std::make_unique<FixedAdvanceShaper>();
  ++shaperGeneration_;
}

void CanvasSystem::Register(Canvas* canvas) {
  for (const auto& known : canvases_) {
    // Registering a canvas again is harmless and keeps its first index.
    if (known.Get() == canvas) return;
  }
  canvas->registrationIndex_ = static_cast<int>(canvases_.size());
  canvases_.emplace_back(canvas);
}

std::vector<Canvas*> CanvasSystem::DrawOrder() {
  // Drops empty references first, so the pointers read from the list below can be used without a
  // null check.
  std::erase_if(canvases_, [](const ObjectRef<Canvas>& canvas) { return !canvas; });
  std::vector<Canvas*> order;
  for (const auto& ref : canvases_) {
    Canvas* canvas = ref.Get();
    if (!canvas->IsActiveAndEnabled() || !canvas->SortsOnItsOwn()) continue;
    // A nested canvas that sorts on its own is hidden with any disabled canvas above it.
    bool hidden = false;
    for (Transform* t = canvas->GetTransform()->Parent(); t && !hidden; t = t->Parent()) {
      const Canvas* above = Canvas::On(t);
      hidden = above && !above->Enabled();
    }
    if (!hidden) order.push_back(canvas);
  }
  std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
    if (a->EffectiveSortingOrder() != b->EffectiveSortingOrder()) {
      return a->EffectiveSortingOrder() < b->EffectiveSortingOrder();
    }
    return a->RegistrationIndex() < b->RegistrationIndex();
  });
  return order;
}

void CanvasSystem::UpdateLayout() {
  if (!layoutDirty_) return;
  // Cleared first: what the pass itself moves asks for one more pass, which finds everything in place.
  layoutDirty_ = false;
  const std::vector<Canvas*> canvases = DrawOrder();
  // Every canvas gets its size before any tree is laid out.
  for (Canvas* canvas : canvases) canvas->UpdateRootRect();
  for (Canvas* canvas : canvases) {
    // Nested canvases are skipped because the walk from their root reaches them; starting at them
    // too would lay out their subtree twice.
    if (canvas->IsRootCanvas()) LayoutTree(canvas->GetTransform());
  }
}

void CanvasSystem::LayoutTree(Transform* node) {
  GameObject* object = node->GetGameObject();
  if (!object->ActiveSelf()) return;
  const auto* rect = dynamic_cast<const RectTransform*>(node);
  // A node without a rect transform ends the walk on its branch, so rects placed below it are not
  // laid out.
  if (!rect) return;
  // The order matters: pending changes to this rect go in first, then its groups run, and only
  // then do the children follow, so each child starts from what its parent has settled.
  rect->ApplyPending();
  for (const ObjectRef<LayoutGroup>& ref : rect->UiParts().layoutGroups) {
    if (LayoutGroup* group = ref.Get(); group && group->Enabled()) group->LayoutIfChanged();
  }
  for (int i = 0; i < node->ChildCount(); ++i) LayoutTree(node->GetChild(i));
}

void CanvasSystem::Update() { events_.Process(); }

}  // namespace engine
