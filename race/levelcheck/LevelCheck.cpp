/*
 * Walks a level's object tree and turns each broken rule into an issue. The root gives the start
 * point, finish point and course direction; the walk then tests each object against the rule
 * tables and gathers boxes, ladders, ziplines and teleports; the reachability and camera checks
 * run last, on what was gathered. CheckTemplate puts loading in front of this and lists load
 * failures and logged errors ahead of the tree's own issues. Most rules on single fields are table
 * rows, matched by component and field name.
 */
#include "race/levelcheck/LevelCheck.h"

#include <fmt/format.h>
#include <cmath>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/LogCapture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "packages/spline/Spline.h"
#include "race/level/CourseMeshCache.h"
#include "race/levelcheck/CameraSightCheck.h"
#include "race/levelcheck/ComponentFields.h"
#include "race/levelcheck/LevelBox.h"
#include "race/racer/RaceLayers.h"

using engine::Vector3;

namespace {

bool Finite(float value) { return std::isfinite(value); }
bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
std::string Text(const Vector3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

/// Pieces that act through a trigger volume on their own object.
constexpr std::string_view triggerPieces[] = {"LevelFinish", "DirectionCheck", "Trampoline", "ForceArea",
                                              "BreakForce",  "Teleport",       "SpeedArea",  "TriggerInfo"};
/// Pieces the racers meet as solid ground on the ground layer.
constexpr std::string_view groundPieces[] = {"Ramp", "FlipPlatform", "SlidePlatform"};

/// Reference fields a piece cannot work without.
struct RequiredReference {
  // Compared with TypeName() letter for letter, so a misspelt name matches nothing and its row
  // stays silent.
  std::string_view component;
  std::string_view field;
};
constexpr RequiredReference requiredReferences[] = {
    {"Level", "startPosition"},          {"Level", "finishPosition"},          {"Teleport", "teleportPosition"},
    {"LadderPlatform", "startPosition"}, {"LadderPlatform", "finishPosition"}, {"Zipline", "startPosition"},
    {"Zipline", "finishPosition"},       {"RopeSpawn", "ropeFinishPosition"},
};

/// Direction fields that must not be the zero vector (a racer would be given no direction, or one divided by 0).
constexpr RequiredReference nonZeroDirections[] = {
    {"Level", "startDirection"},         {"LevelFinish", "finishDirection"}, {"Teleport", "exitDirection"},
    {"DirectionCheck", "MoveDirection"}, {"Trampoline", "jumpDirection"},
};

/// Numeric fields with the range they must lie in.
struct NumberRange {
  std::string_view component;
  std::string_view field;
  float min;
  float max;
  // Shuts out `min` itself, so that a multiplier of 0 fails where 0.01 passes.
  bool minExclusive;
};
// Marks a range without a practical upper end; the message then gives the lower bound alone.
constexpr float huge = 1e9f;
constexpr NumberRange numberRanges[] = {
    {"Trampoline", "jumpPower", 0.0f, 60.0f, false},
    {"SlidePlatform", "enterRange", 0.0f, 1.0f, false},
    {"SlidePlatform", "slideSpeedPower", 0.0f, huge, true},
    // A flipping platform divides the racer's speed factor by its own when the racer leaves it.
    {"FlipPlatform", "speedMultiplier", 0.0f, huge, true},
    {"SpeedArea", "speedMultiplier", 0.0f, huge, true},
    {"ForceArea", "speedMultiplier", 0.0f, huge, true},
    {"ForceArea", "jumpMultiplier", 0.0f, huge, false},
    {"Zipline", "speedMultiplier", 0.0f, huge, true},
    {"LadderPlatform", "ladderMultiplier", 0.0f, huge, true},
    {"Rope", "ropeMultiplier", 0.0f, huge, true},
    {"SwingRotate", "speed", 0.0f, huge, true},
    {"AirBootsPlatform", "maxAirForce", 0.0f, huge, true},
    {"PolePlatform", "jumpRange", 0.0f, 1.0f, false},
    {"Rope", "jumpRange", 0.0f, 1.0f, false},
    {"SwingRotate", "jumpRange", 0.0f, 1.0f, false},
    // Coins are laid every this many units along the path.
    {"CoinPath", "coinDisance", 0.0f, huge, true},
};

/// Pairs of markers a piece divides by the distance between (a span, a travel time).
struct MarkerPair {
  std::string_view component;
  std::string_view start;
  std::string_view finish;
  /// A bool field that must be set for the pair to matter; empty when it always does.
  std::string_view onlyWhen;
};
constexpr MarkerPair markerPairs[] = {
    {"SlidePlatform", "distanceStartTransform", "distanceFinishTransform", "useDistancePower"},
    {"LadderPlatform", "startPosition", "finishPosition", ""},
    {"Zipline", "startPosition", "finishPosition", ""},
};

template <class List>
bool Contains(const List& list, std::string_view name) {
  for (std::string_view entry : list)
    if (entry == name) return true;
  return false;
}

// Holds the state of one pass over one level. The gathered lists are never reset and Run moves the
// issues out, so each level needs a new Checker, and the root must outlive it.
class Checker {
 public:
  Checker(engine::GameObject& root, std::string_view levelName, const CameraFraming& camera)
      : root_(root), level_(levelName), camera_(camera) {}

  std::vector<LevelIssue> Run() {
    // The order matters: AddTeleport reads finishPoint_ during the walk, so CheckRoot comes first,
    // and the last two checks need the geometry that the walk collects. The finish count is final
    // only after the walk.
    CheckRoot();
    // The root's path is empty, so paths start with the names of its children and issues on the
    // root itself name no piece.
    Walk(*root_.GetTransform(), "", root_.ActiveSelf());
    if (finishCount_ == 0) Add("", "", "", "the level has no LevelFinish");
    CheckReachability();
    CheckCameraSight();
    return std::move(issues_);
  }

 private:
  void Add(std::string piece, std::string_view component, std::string_view field, std::string message) {
    issues_.push_back({level_, std::move(piece), std::string(component), std::string(field), std::move(message)});
  }

  void CheckRoot() {
    // If the root has several Level components, the last one is used. With none, the start and
    // finish points stay unset, and the reachability and camera checks return without an issue of
    // their own.
    engine::Component* level = nullptr;
    for (engine::Component* component : root_.Components())
      if (component->TypeName() == "Level") level = component;
    if (!level) {
      Add("", "", "", "the root object has no Level component");
      return;
    }
    ComponentFields fields(*level);
    if (engine::Transform* start = fields.ReferencedTransform("startPosition")) startPoint_ = start->Position();
    if (engine::Transform* finish = fields.ReferencedTransform("finishPosition")) finishPoint_ = finish->Position();
    if (const Vector3* direction = fields.Find<Vector3>("startDirection")) {
      // (0, 0, 1) is reported here, while (-1, 0, 0) is valid and turns the course toward -x. The
      // zero vector is left to the nonZeroDirections table, so it is not reported twice; the
      // course then keeps its default, +x.
      if (direction->x == 0.0f && direction->SqrMagnitude() > 0.0f)
        Add("", "Level", "startDirection", "racers run along x; " + Text(*direction) + " has no x part");
      else if (direction->x < 0.0f)
        courseDirection_ = -Vector3::right;
    }
  }

  /// `active`: the object is active in the level's hierarchy, so it takes part in a race.
  void Walk(engine::Transform& transform, const std::string& path, bool active) {
    // Inactive objects are walked and checked too; `active` only decides whether a piece or box
    // enters the camera check.
    CheckObject(*transform.GetGameObject(), path, active);
    for (int i = 0; i < transform.ChildCount(); ++i) {
      engine::Transform* child = transform.GetChild(i);
      const std::string& name = child->GetGameObject()->Name();
      // A child is active only when every object above it is. Jump1 under Pads gets the path
      // Pads/Jump1; siblings with equal names share one path.
      Walk(*child, path.empty() ? name : path + "/" + name, active && child->GetGameObject()->ActiveSelf());
    }
  }

  void CheckObject(engine::GameObject& object, const std::string& path, bool active) {
    const Vector3 scale = object.GetTransform()->LocalScale();
    // NaN is not equal to zero, so the zero tests alone would let it through. A zero axis flattens
    // the object and leaves its matrix without an inverse.
    if (!Finite(scale) || scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
      Add(path, "Transform", "localScale", Text(scale) + " has a zero or non-finite axis");
    if (!Finite(object.GetTransform()->LocalPosition())) Add(path, "Transform", "localPosition", "is not finite");

    // Colliders get a pass of their own because a piece can come before its collider in the
    // component list.
    bool hasTrigger = false;
    bool hasGroundSolid = false;
    for (engine::Component* component : object.Components()) {
      if (auto* collider = dynamic_cast<engine::Collider*>(component)) {
        CheckCollider(*collider, object, path, active);
        if (collider->IsTrigger())
          hasTrigger = true;
        else if (object.Layer() == RaceLayers::ground)
          hasGroundSolid = true;
      }
    }
    for (engine::Component* component : object.Components()) {
      if (dynamic_cast<engine::Transform*>(component)) continue;
      const std::string_view type = component->TypeName();
      if (type == "LevelFinish") ++finishCount_;
      CheckFields(*component, path);
      // Only colliders on the same object count; one on a child does not meet the rule.
      if (Contains(triggerPieces, type) && !hasTrigger) Add(path, type, "", "needs a trigger collider on its object");
      if (type == "CoinPath") CheckCoinPath(object, path);
      // Inactive pieces have their fields checked but add no route for the racer.
      if (active && (type == "LadderPlatform" || type == "Zipline")) AddCourseSpan(*component, type);
      if (active && (type == "Teleport" || type == "LevelFinish")) AddTeleport(*component, object, type);
      if (Contains(groundPieces, type) && !hasGroundSolid)
        Add(path, type, "", fmt::format("needs a solid collider on the ground layer ({})", RaceLayers::ground));
    }
  }

  void CheckCoinPath(engine::GameObject& object, const std::string& path) {
    auto* spline = object.GetComponent<packages::spline::Spline>();
    if (!spline)
      Add(path, "CoinPath", "computer", "needs a Spline on its object");
    else if (spline->PointCount() < 2)
      Add(path, "Spline", "points", "a coin path needs at least two points");
  }

  void CheckCollider(engine::Collider& collider, engine::GameObject& object, const std::string& path, bool active) {
    // Boxes are validated and gathered for the later checks, spheres are only validated, and other
    // collider kinds get no size check.
    if (auto* box = dynamic_cast<engine::BoxCollider*>(&collider)) {
      const Vector3 size = box->Size();
      const bool ground = object.Layer() == RaceLayers::ground;
      // The early return keeps a box with a bad size out of both the navigation mesh and the
      // camera check.
      if (!Finite(size) || size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) {
        Add(path, "BoxCollider", "size", Text(size) + " must be positive on every axis");
        return;
      }
      if (collider.IsTrigger()) return;
      // The two lists differ: obstacles_ takes ground boxes whether active or not, boxes_ takes
      // active boxes of any layer.
      if (ground)
        obstacles_.push_back(engine::NavMeshBuildSource::Box(object.GetTransform()->LocalToWorldMatrix(), box->Center(),
                                                             size, engine::NavMeshArea::NotWalkable));
      // LevelBox inverts the object's matrix and divides by its scale, so one NaN here would
      // spread into its later distance and crossing results.
      if (active && Finite(object.GetTransform()->Position()) && Finite(object.GetTransform()->LossyScale()))
        boxes_.emplace_back(path, *object.GetTransform(), box->Center(), size, ground);
    } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(&collider)) {
      if (!Finite(sphere->Radius()) || sphere->Radius() <= 0.0f)
        Add(path, "SphereCollider", "radius", fmt::format("{} must be positive", sphere->Radius()));
    }
  }

  void CheckFields(engine::Component& component, const std::string& path) {
    const std::string_view type = component.TypeName();
    ComponentFields fields(component);
    // This sweep covers float and Vector3 fields of every component, including those that no table
    // mentions.
    for (const ComponentFields::Entry& entry : fields.All()) {
      if (entry.type == &engine::FieldTypeOf<float>()) {
        if (!Finite(*static_cast<float*>(entry.field))) Add(path, type, entry.name, "is not finite");
      } else if (entry.type == &engine::FieldTypeOf<Vector3>()) {
        if (!Finite(*static_cast<Vector3*>(entry.field))) Add(path, type, entry.name, "is not finite");
      }
    }
    for (const RequiredReference& rule : requiredReferences) {
      // A component that does not describe the field is passed over, whereas one that describes it
      // and leaves it empty gets an issue.
      if (rule.component != type || !fields.FindEntry(rule.field)) continue;
      if (!fields.RefersToSomething(rule.field)) Add(path, type, rule.field, "refers to nothing");
    }
    // The target matters only when isTeleportFinish is set, which a plain row in
    // requiredReferences could not express.
    if (type == "LevelFinish") {
      const bool* teleport = fields.Find<bool>("isTeleportFinish");
      if (teleport && *teleport && !fields.RefersToSomething("teleportPosition"))
        Add(path, type, "teleportPosition", "a teleport finish refers to no teleport point");
    }
    for (const RequiredReference& rule : nonZeroDirections) {
      if (rule.component != type) continue;
      // Only an exact zero fails; a short vector such as (0, 0.01, 0) still gives a direction.
      if (const Vector3* direction = fields.Find<Vector3>(rule.field); direction && direction->SqrMagnitude() == 0.0f)
        Add(path, type, rule.field, "is the zero vector");
    }
    for (const NumberRange& rule : numberRanges) {
      if (rule.component != type) continue;
      // Whole-number fields are compared as floats; a field that is absent or of another type
      // skips the rule.
      float value = 0.0f;
      if (const float* number = fields.Find<float>(rule.field))
        value = *number;
      else if (const int* whole = fields.Find<int>(rule.field))
        value = static_cast<float>(*whole);
      else
        continue;
      // NaN passes both comparisons, which is why the sweep above has to report it. With jumpPower
      // limited to 0..60, both ends included, 60 passes and 75 is reported.
      const bool low = rule.minExclusive ? value <= rule.min : value < rule.min;
      if (low || value > rule.max) {
        const std::string range = rule.max >= huge
                                      ? fmt::format("{} {}", rule.minExclusive ? "above" : "at least", rule.min)
                                      : fmt::format("within {}..{}", rule.min, rule.max);
        Add(path, type, rule.field, fmt::format("{} must be {}", value, range));
      }
    }
    for (const MarkerPair& rule : markerPairs) {
      if (rule.component != type) continue;
      if (!rule.onlyWhen.empty()) {
        const bool* flag = fields.Find<bool>(rule.onlyWhen);
        if (!flag || !*flag) continue;
      }
      engine::Transform* start = fields.ReferencedTransform(rule.start);
      engine::Transform* finish = fields.ReferencedTransform(rule.finish);
      // Ladder and zipline markers are rows in requiredReferences already, so a second issue here
      // would repeat the first. The SlidePlatform markers matter only with their flag set and are
      // reported here; when both are empty, the start is named.
      if (!start || !finish) {
        if (!rule.onlyWhen.empty()) Add(path, type, !start ? rule.start : rule.finish, "refers to nothing");
        continue;
      }
      // Positions are compared in the world, so the markers may have different parents. A gap
      // under 0.001 counts as zero because dividing by it would give a huge value.
      if (Vector3::Distance(start->Position(), finish->Position()) < 1e-3f)
        Add(path, type, rule.finish, "lies on " + std::string(rule.start) + ": the span between them is zero");
    }
  }

  void CheckReachability() {
    if (!startPoint_ || !finishPoint_) return;
    std::shared_ptr<engine::NavMesh> mesh = CourseMeshCache::Get(obstacles_);
    if (!mesh) {
      Add("", "Level", "", "no navigation mesh can be built from the level's ground");
      return;
    }
    engine::NavMeshPath path;
    if (!mesh->CalculatePath(*startPoint_, *finishPoint_, path)) {
      Add("", "Level", "startPosition", "the start or the finish point lies off the navigation mesh");
      return;
    }
    // The search can succeed and still stop short of the finish; the last corner then shows where
    // the route breaks off.
    if (path.Status() != engine::NavMeshPathStatus::PathComplete)
      Add("", "Level", "finishPosition",
          "the finish cannot be reached from the start (the path ends at " + Text(path.Corners().back()) + ")");
  }

  /// The markers a racer is carried between on a ladder or a zipline.
  void AddCourseSpan(engine::Component& piece, std::string_view type) {
    // Called for ladders and ziplines only, so whatever is not a LadderPlatform goes to ziplines_.
    ComponentFields fields(piece);
    engine::Transform* from = fields.ReferencedTransform("startPosition");
    engine::Transform* to = fields.ReferencedTransform("finishPosition");
    if (!from || !to) return;  // reported by the reference rules
    (type == "LadderPlatform" ? ladders_ : ziplines_).push_back({from->Position(), to->Position()});
  }

  /// A gate moves the racer from its volume; a finish that sends the racer back for the next lap from the level's
  /// finish point, where racers cross it.
  void AddTeleport(engine::Component& piece, engine::GameObject& object, std::string_view type) {
    ComponentFields fields(piece);
    if (type == "LevelFinish") {
      const bool* teleport = fields.Find<bool>("isTeleportFinish");
      if (!teleport || !*teleport) return;
    }
    engine::Transform* to = fields.ReferencedTransform("teleportPosition");
    if (!to) return;  // reported by the reference rules
    // CheckRoot has set finishPoint_ by now if the level has one. Without it, a lap starts from
    // the finish object's own position.
    const bool lap = type == "LevelFinish" && finishPoint_;
    teleports_.push_back({lap ? *finishPoint_ : object.GetTransform()->Position(), to->Position()});
  }

  void CheckCameraSight() {
    if (!startPoint_) return;
    CameraSightCheck sight(*startPoint_, courseDirection_, camera_);
    // The boxes are moved out, so boxes_ is spent after this loop. That is why blocker.box is
    // looked up in sight.Boxes() below.
    for (LevelBox& box : boxes_) sight.AddBox(std::move(box));
    for (const auto& [bottom, top] : ladders_) sight.AddLadder(bottom, top);
    for (const auto& [from, to] : ziplines_) sight.AddZipline(from, to);
    for (const auto& [from, to] : teleports_) sight.AddTeleport(from, to);
    for (const CameraSightCheck::Blocker& blocker : sight.Run()) {
      const LevelBox& box = sight.Boxes()[blocker.box];
      // A blocker met at a single distance prints one figure, such as 12.0 m, and a longer one
      // prints both ends, such as 12.0 to 14.5 m.
      const std::string stretch = blocker.from == blocker.to
                                      ? fmt::format("{:.1f} m", blocker.from)
                                      : fmt::format("{:.1f} to {:.1f} m", blocker.from, blocker.to);
      Add(box.Piece(), "BoxCollider", "",
          fmt::format("the box at {} stands between the race camera and the racer {} along the course{} (first with "
                      "the racer at {} and the camera at {})",
                      Text(box.WorldCenter()), stretch,
                      blocker.catchingUp ? ", while the camera flies after the teleported racer" : "",
                      Text(blocker.racer), Text(blocker.camera)));
    }
  }

  engine::GameObject& root_;
  std::string level_;
  CameraFraming camera_;
  // Points to +x unless CheckRoot finds a startDirection with a negative x.
  Vector3 courseDirection_ = Vector3::right;
  std::vector<LevelBox> boxes_;
  std::vector<std::pair<Vector3, Vector3>> ladders_;
  std::vector<std::pair<Vector3, Vector3>> ziplines_;
  /// From where to where a teleport or a lap's finish moves a racer.
  std::vector<std::pair<Vector3, Vector3>> teleports_;
  std::vector<LevelIssue> issues_;
  std::vector<engine::NavMeshBuildSource> obstacles_;
  // Empty until CheckRoot resolves the marker; the checks that need a point test for this first.
  std::optional<Vector3> startPoint_;
  std::optional<Vector3> finishPoint_;
  int finishCount_ = 0;
};

// Counts from 1 with at least two digits: "Map" and 3 give Levels/Map01, Levels/Map02 and
// Levels/Map03. A count of 0 gives an empty list.
std::vector<std::string> Numbered(std::string_view prefix, int count) {
  std::vector<std::string> paths;
  for (int i = 1; i <= count; ++i) paths.push_back(fmt::format("Levels/{}{:02}", prefix, i));
  return paths;
}

}  // namespace

std::vector<std::string> LevelCheck::MapPaths() { return Numbered("Map", mapCount); }
std::vector<std::string> LevelCheck::BonusLevelPaths() { return Numbered("Bonus", bonusLevelCount); }

std::vector<std::string> LevelCheck::ShippedLevelPaths() {
  std::vector<std::string> paths = MapPaths();
  // The temporary list lives until the loop ends, so its strings can be moved instead of copied.
  for (std::string& path : BonusLevelPaths()) paths.push_back(std::move(path));
  return paths;
}

std::vector<LevelIssue> LevelCheck::CheckTemplate(std::string_view resourcePath, const CameraFraming& camera) {
  // Issues come in a fixed order: a thrown load error, errors logged while loading, then those of
  // the tree. Logged errors do not stop the check, so a level that loads with a broken reference
  // still has its tree examined.
  const std::string name(resourcePath);
  std::vector<LevelIssue> issues;
  std::shared_ptr<engine::Template> level;
  {
    // Problems the loader only logs (an unresolved reference, say) are issues of the level too.
    engine::LogCapture capture(false);
    // The capture's block ends before Check runs, so only messages logged during loading become
    // issues here.
    try {
      level = engine::Resources::LoadChecked<engine::Template>(resourcePath);
    } catch (const std::exception& error) {
      issues.push_back({name, "", "", "", std::string("does not load: ") + error.what()});
    }
    // Read after the catch, so that errors logged before a throw are listed as well.
    for (const engine::LogEntry& entry : capture.Entries())
      if (entry.level == engine::LogLevel::Error) issues.push_back({name, "", "", "", entry.message});
  }
  // `level` stays in scope until the function returns, which holds the template for the whole walk
  // over its root.
  engine::GameObject* root = level ? level->Root() : nullptr;
  if (!root) {
    // The general message is added only when no exception or logged error has explained the
    // failure.
    if (issues.empty()) issues.push_back({name, "", "", "", "does not load"});
    return issues;
  }
  for (LevelIssue& issue : Check(*root, resourcePath, camera)) issues.push_back(std::move(issue));
  return issues;
}

std::vector<LevelIssue> LevelCheck::Check(engine::GameObject& root, std::string_view levelName,
                                          const CameraFraming& camera) {
  return Checker(root, levelName, camera).Run();
}
