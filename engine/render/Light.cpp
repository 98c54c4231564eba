/*
 * Picks the light that shades the scene and reads its direction from the object's transform.
 */
#include "engine/render/Light.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

Light* Light::Sun() {
  // The first enabled light in the engine's own order wins; later ones are not looked at.
  for (Light* light : Engine::Current().FindObjectsOfType<Light>()) {
    if (light->Enabled()) return light;
  }
  return nullptr;
}

Vector3 Light::Direction() const { return GetTransform()->Forward().Normalized(); }

void Light::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("color", color_);
  visitor.Field("intensity", intensity_);
  visitor.Field("shadows", shadows_);
  visitor.Field("ambient", ambient_);
}

}  // namespace engine
