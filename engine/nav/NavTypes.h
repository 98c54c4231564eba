#pragma once

namespace engine {

class TypeRegistry;

/// Registers the navigation part's components (NavMeshAgent, NavMeshSurface) for templates.
void RegisterNavTypes(TypeRegistry& registry);

}  // namespace engine
