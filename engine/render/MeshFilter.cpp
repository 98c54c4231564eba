/*
 * Keeps mesh and primitive type in step: setting a mesh directly clears the type, and only the
 * type is passed to the visitor.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/render/Mesh.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  primitive_ = PrimitiveType::None;
}

void MeshFilter::SetPrimitive(PrimitiveType type) {
  primitive_ = type;
  mesh_ = PrimitiveMesh::Get(type);
}

void MeshFilter::Describe(FieldVisitor& visitor) { visitor.Field("primitive", primitive_); }

}  // namespace engine
