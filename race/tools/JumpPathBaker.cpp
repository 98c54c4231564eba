/*
 * Turns simulated jumps into fields of a level's JSON. `Bake` walks the built level one kind of
 * piece at a time, runs the simulator from each launch point and records every path with an
 * address: object names from the root, component type, and index among components of that type.
 * `Apply` follows those addresses through the template text and stores the values. The two halves
 * share only the `Result` list, so the text must describe the same hierarchy and component order
 * as the level that was baked.
 */
#include "race/tools/JumpPathBaker.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "race/obstacles/PolePlatform.h"
#include "race/obstacles/Rope.h"
#include "race/obstacles/Swing.h"
#include "race/obstacles/SwingRotate.h"
#include "race/pieces/SlidePlatform.h"
#include "race/pieces/Trampoline.h"
#include "race/tools/PhysicsSimulation.h"

using engine::Json;
using engine::Vector3;

namespace {

/// Whether the component's description names `field`.
class FieldFinder : public engine::FieldVisitor {
 public:
  // The name is held as a view, so its characters must outlive the finder; `Describes` uses it
  // within a single call.
  explicit FieldFinder(std::string_view name) : name_(name) {}
  // An earlier match is kept, since later fields with other names would otherwise reset it.
  void Visit(std::string_view name, const engine::FieldType&, void*) override { found_ = found_ || name == name_; }
  bool Found() const { return found_; }

 private:
  std::string_view name_;
  bool found_ = false;
};

// The component's own `Describe` is run with a visitor that only compares names, so no field value
// is read or changed.
bool Describes(engine::Component& component, std::string_view field) {
  FieldFinder finder(field);
  component.Describe(finder);
  return finder.Found();
}

// Names are gathered from the object upwards and then reversed. For B under A under the root, the
// list is B, A and becomes A, B. The root itself is left out, as `Apply` already starts on its
// entry.
std::vector<std::string> PathFromRoot(const engine::GameObject& root, const engine::GameObject& object) {
  std::vector<std::string> names;
  for (const engine::Transform* t = object.GetTransform(); t && t != root.GetTransform(); t = t->Parent()) {
    names.push_back(t->GetGameObject()->Name());
  }
  std::reverse(names.begin(), names.end());
  return names;
}

// Counts only components of type `T`, which is how `Apply` counts entries in the text.
template <class T>
int IndexOnObject(const T& component) {
  int index = 0;
  for (const T* other : component.GetGameObject()->template GetComponents<T>()) {
    if (other == &component) return index;
    ++index;
  }
  return 0;
}

template <class T>
JumpPathBaker::Result Make(engine::GameObject& root, T& component, const char* field, Json value) {
  return JumpPathBaker::Result{PathFromRoot(root, *component.GetGameObject()), std::string(T::kTypeName),
                               IndexOnObject(component), field, std::move(value)};
}

// The description belongs to the class, so `Bake` leaves the loop on the first refusal and the
// warning appears once per kind of piece.
template <class T>
bool Wanted(T& component, const char* field) {
  if (Describes(component, field)) return true;
  engine::Log::Warning("{} does not describe '{}'; its jump paths are not written", T::kTypeName, field);
  return false;
}

}  // namespace

// The rounding is done in double: 1.23456 becomes 1.235, whereas a float result widened again
// would bring the long tail of digits back.
Json JumpPathBaker::PathJson(const std::vector<Vector3>& points) {
  // Millimetres are plenty for a preview, and keep the numbers short in the file.
  auto number = [](float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; };
  Json list = Json::array();
  for (const Vector3& p : points) list.push_back(Json{{"x", number(p.x)}, {"y", number(p.y)}, {"z", number(p.z)}});
  return list;
}

std::vector<Vector3> JumpPathBaker::TrampolineStarts(engine::GameObject& trampoline) {
  const engine::Transform* transform = trampoline.GetTransform();
  const engine::BoxCollider* box = trampoline.GetComponent<engine::BoxCollider>();
  // Without a box there is no edge to measure, so the position is the single launch point and
  // `Bake` stores one path instead of three.
  if (!box) return {transform->Position()};
  const Vector3 scale = transform->LossyScale();
  // A box 2 wide and 1 high at scale 1 gives a point 0.5 above its centre, then points 1 to either
  // side of it. The paths are stored in this order.
  const Vector3 top = transform->TransformPoint(box->Center()) + Vector3::up * (box->Size().y * 0.5f * scale.y);
  const Vector3 width = Vector3::right * (box->Size().x * scale.x);
  return {top, top + width * 0.5f, top - width * 0.5f};
}

Vector3 JumpPathBaker::PoleJumpPosition(engine::GameObject& pole) {
  const engine::Transform* transform = pole.GetTransform();
  const Vector3 start = transform->Position();
  const engine::BoxCollider* box = pole.GetComponent<engine::BoxCollider>();
  // No box means a height of 0, so the jump starts at the pole's own position. With a height of 4
  // and a `jumpRange` of 0.5 it starts 2 higher.
  const float height = box ? box->Size().y * transform->LocalScale().y : 0.0f;
  const PolePlatform* platform = pole.GetComponent<PolePlatform>();
  const float range = platform ? platform->jumpRange : 0.5f;
  return start + Vector3::up * (height * range);
}

std::vector<JumpPathBaker::Result> JumpPathBaker::Bake(engine::GameObject& levelRoot) {
  // The simulator probes the physics scene, so the placed transforms have to reach it before the
  // first run.
  engine::Physics::SyncTransforms();
  std::vector<Result> results;
  for (Trampoline* trampoline : levelRoot.GetComponentsInChildren<Trampoline>(true)) {
    if (!Wanted(*trampoline, "paths")) break;
    Json paths = Json::array();
    for (const Vector3& start : TrampolineStarts(*trampoline->GetGameObject())) {
      paths.push_back(PathJson(simulator_.TrampolineSimulation(start, *trampoline)));
      // The test racer is shared by every run; it is reset after each so that the next path does
      // not start from what this one left behind.
      simulator_.ResetPlayer();
    }
    results.push_back(Make(levelRoot, *trampoline, "paths", std::move(paths)));
  }
  for (SlidePlatform* slide : levelRoot.GetComponentsInChildren<SlidePlatform>(true)) {
    if (!Wanted(*slide, "jumpPath")) break;
    const Vector3 enter = slide->GetEnterPosition();
    // Tested after `GetEnterPosition`, so that a value set by that call is the one seen here.
    if (!slide->simulationEnabled) {
      engine::Log::Warning("slide '{}' has no entry point under its markers; no path", slide->GetGameObject()->Name());
      continue;
    }
    const auto path = simulator_.SliderSimulation(enter, *slide);
    simulator_.ResetPlayer();
    results.push_back(Make(levelRoot, *slide, "jumpPath", PathJson(path)));
  }
  for (PolePlatform* pole : levelRoot.GetComponentsInChildren<PolePlatform>(true)) {
    if (!Wanted(*pole, "jumpPath")) break;
    const auto path = simulator_.PoleSimulation(PoleJumpPosition(*pole->GetGameObject()), *pole);
    simulator_.ResetPlayer();
    results.push_back(Make(levelRoot, *pole, "jumpPath", PathJson(path)));
  }
  for (SwingRotate* arm : levelRoot.GetComponentsInChildren<SwingRotate>(true)) {
    if (!Wanted(*arm, "jumpPath")) break;
    Swing* seat = arm->SwingPart();
    // An arm without a seat has nothing to jump from and is passed over without a warning.
    if (!seat) continue;
    const auto path = simulator_.SwingSimulation(arm->GetJumpPosition(), *seat);
    simulator_.ResetPlayer();
    results.push_back(Make(levelRoot, *arm, "jumpPath", PathJson(path)));
  }
  for (Rope* rope : levelRoot.GetComponentsInChildren<Rope>(true)) {
    if (!Wanted(*rope, "jumpPath")) break;
    const auto path = simulator_.RopeSimulation(rope->GetJumpPosition(), *rope);
    simulator_.ResetPlayer();
    results.push_back(Make(levelRoot, *rope, "jumpPath", PathJson(path)));
  }
  return results;
}

int JumpPathBaker::Apply(Json& levelText, const std::vector<Result>& results) {
  int written = 0;
  for (const Result& result : results) {
    // The text as a whole is the root's entry, so an empty object path stays on it.
    Json* entry = &levelText;
    for (const std::string& name : result.objectPath) {
      Json* next = nullptr;
      if (entry->contains("children")) {
        for (Json& child : (*entry)["children"]) {
          // An entry without a name is matched as "GameObject". One with "use" is passed over, and
          // the search goes on to later siblings of the same name.
          if (child.value("name", std::string("GameObject")) == name && !child.contains("use")) {
            next = &child;
            break;
          }
        }
      }
      entry = next;
      if (!entry) break;
    }
    Json* component = nullptr;
    if (entry && entry->contains("components")) {
      int seen = 0;
      for (Json& candidate : (*entry)["components"]) {
        if (candidate.value("type", std::string()) != result.componentType) continue;
        // Entries of other types do not advance the count: with Trampoline, Rope, Trampoline,
        // index 1 picks the last one.
        if (seen++ == result.componentIndex) {
          component = &candidate;
          break;
        }
      }
    }
    // Reached when the object or its component has no entry. Only this result is dropped and left
    // out of the returned count; the rest are still written.
    if (!component) {
      engine::Log::Warning("no written entry for {} on '{}'; its path is not stored", result.componentType,
                           fmt::join(result.objectPath, "/"));
      continue;
    }
    (*component)["fields"][result.field] = result.value;
    ++written;
  }
  return written;
}
