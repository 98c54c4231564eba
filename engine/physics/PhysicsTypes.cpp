/*
 * Fills the type registry with the physics components, linking the four concrete colliders to
 * Collider and the hinge to Joint through Base on the entry each Register call returns; Rigidbody
 * is entered with no base link.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Register<Collider>();
  registry.Register<BoxCollider>().Base<Collider>();
  registry.Register<SphereCollider>().Base<Collider>();
  registry.Register<CapsuleCollider>().Base<Collider>();
  registry.Register<MeshCollider>().Base<Collider>();
  registry.Register<Rigidbody>();
  registry.Register<Joint>();
  registry.Register<HingeJoint>().Base<Joint>();
}

}  // namespace engine
