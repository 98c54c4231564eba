#pragma once

namespace engine {

class TypeRegistry;

/// The engine core's classes that templates name ("Transform"). Each other engine part (physics, canvas, ...) and
/// each layer registers its own classes with its own function; the program calls them in one fixed order, this one
/// first.
class EngineTypes {
 public:
  static void Register(TypeRegistry& registry);
};

}  // namespace engine
