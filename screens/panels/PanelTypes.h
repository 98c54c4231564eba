#pragma once

namespace engine {
class TypeRegistry;
}

namespace GameUI {

/// Registers the panels, the matchmaking, the race HUD, the season bar, and the loading and bonus screens with the
/// type registry, in a fixed order.
void RegisterPanelTypes(engine::TypeRegistry& registry);

}  // namespace GameUI
