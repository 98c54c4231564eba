#pragma once

namespace engine {

class TypeRegistry;

/// Registers the physics components that templates name: colliders, the rigid body and joints, bases before
/// derived classes.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
