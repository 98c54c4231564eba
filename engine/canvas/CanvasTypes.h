#pragma once

namespace engine {

class TypeRegistry;

/// The canvas classes that templates and data files name: the rect transform, canvases, groups, widgets, layout
/// groups and font materials, bases before derived classes. Called after `EngineTypes::Register`.
class CanvasTypes {
 public:
  static void Register(TypeRegistry& registry);
};

}  // namespace engine
