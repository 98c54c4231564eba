#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the SDK bridge's and the game analytics' components.
void RegisterBridgeTypes(engine::TypeRegistry& registry);
