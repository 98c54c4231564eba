/*
 * Keeps one material pointer, either shared with other renderers or this renderer's own copy; the
 * ownership flag makes GetMaterial clone at most once until SetSharedMaterial puts a shared
 * material back.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/render/Material.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  sharedMaterial_ = std::move(material);
  ownsMaterial_ = false;
}

Material* MeshRenderer::GetMaterial() {
  if (!ownsMaterial_) {
    sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return sharedMaterial_.get();
}

void MeshRenderer::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("sharedMaterial", sharedMaterial_);
}

}  // namespace engine
