#pragma once

namespace engine {
class TypeRegistry;
}

namespace GameUI {

/// Registers the skin store's components.
void RegisterStoreTypes(engine::TypeRegistry& registry);

}  // namespace GameUI
