/*
 * Adds Transform to the given registry, so templates can name it.
 */
#include "engine/assets/EngineTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

void EngineTypes::Register(TypeRegistry& registry) { registry.Register<Transform>(); }

}  // namespace engine
