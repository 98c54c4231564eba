/*
 * Adds a time-scaled step to the material's texture offset every frame, reading the current offset
 * back first so that a change made to it elsewhere is continued rather than overwritten.
 */
#include "race/decorations/ScrollTexture.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void ScrollTexture::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("scrollSpeed", scrollSpeed);
  visitor.Field("scrollHorizontally", scrollHorizontally);
  visitor.Field("scrollVertically", scrollVertically);
}

void ScrollTexture::Start() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) value = renderer->GetMaterial()->mainTextureOffset;
}

void ScrollTexture::Update() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  engine::Material* material = renderer->GetMaterial();
  value = material->mainTextureOffset;
  // At the default speed of 0.05, a frame of 0.02 s gives a step of 0.001, the same for both axes.
  const float step = engine::Time::DeltaTime() * scrollSpeed;
  if (scrollHorizontally) material->mainTextureOffset.x = value.x + step;
  if (scrollVertically) material->mainTextureOffset.y = value.y + step;
}
