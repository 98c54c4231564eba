#pragma once

namespace engine {
class TypeRegistry;
}

namespace GameUI {

/// Registers the finish panel's components.
void RegisterFinishTypes(engine::TypeRegistry& registry);

}  // namespace GameUI
