#pragma once

namespace engine {
class TypeRegistry;
}

namespace GameUI {

/// Registers the world-record panel's components.
void RegisterRecordTypes(engine::TypeRegistry& registry);

}  // namespace GameUI
