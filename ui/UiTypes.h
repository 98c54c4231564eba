#pragma once

namespace engine {
class TypeRegistry;
}

namespace Corvane::Windows {
/// Registers the window manager and the window classes, so that module links and window templates can name them.
/// Call it after the framework core's types.
class UiTypes {
 public:
  static void Register(engine::TypeRegistry& registry);
};
}  // namespace Corvane::Windows
