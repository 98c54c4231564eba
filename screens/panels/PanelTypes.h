#pragma once

namespace engine {
class TypeRegistry;
}

namespace GameUI {

/// Registers the panels, the matchmaking and the race HUD with the type registry, in a fixed order.
void RegisterPanelTypes(engine::TypeRegistry& registry);

}  // namespace GameUI
