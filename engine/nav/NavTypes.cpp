/*
 * Hands the agent and surface component types to the given registry, agent first.
 */
#include "engine/nav/NavTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavTypes(TypeRegistry& registry) {
  registry.Register<NavMeshAgent>();
  registry.Register<NavMeshSurface>();
}

}  // namespace engine
