#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"

namespace engine {
class TypeRegistry;
}

namespace expose_tests {

/// A class that exposes one member of each kind.
class Counter {
 public:
  Counter() = default;
  explicit Counter(int start) : count(start) {}
  Counter(int start, std::string name) : count(start), label(std::move(name)) {}
  virtual ~Counter() = default;
  Counter(const Counter&) = default;
  Counter& operator=(const Counter&) = default;

  int Count() const { return count; }
  void SetCount(int value) { count = value; }
  int Add(int amount) { return count += amount; }
  /// Never listed, so never reachable by name.
  void Hidden() {}
  std::string ToString() const { return "Counter " + std::to_string(count); }

  int count = 0;
  std::string label;
  /// Called in order by a by-name call of "onStep".
  std::vector<std::function<int(int)>> onStep;
};

/// A class derived from `Counter`, with members of its own.
class Tally : public Counter {
 public:
  using Counter::Counter;
  void Reset() { count = 0; }
};

/// A plain record: its fields are exposed on their own.
struct Stats {
  int wins = 0;
  float best = 0.0f;
  std::string holder;
  ENGINE_RECORD(Stats, wins, best, holder)
};

/// A component: its described fields are reachable by name.
class Badge final : public engine::Behaviour {
  ENGINE_TYPE(Badge)
 public:
  void Describe(engine::FieldVisitor& visitor) override {
    visitor.Field("stars", stars);
    visitor.Field("title", title);
    visitor.Field("anchor", anchor);
    visitor.Field("owner", owner);
  }
  int stars = 0;
  std::string title;
  engine::ObjectRef<engine::Transform> anchor;
  engine::ObjectRef<Badge> owner;
};

/// Two classes that share their class name.
namespace alpha {
class Gadget {};
}  // namespace alpha
namespace beta {
class Gadget {};
}  // namespace beta

/// Registers the classes above with what they expose.
void RegisterExposeTestTypes(engine::TypeRegistry& registry);

}  // namespace expose_tests

/// A class outside any namespace, whose full and short names are the same.
class ExposeGlobalProbe {};
