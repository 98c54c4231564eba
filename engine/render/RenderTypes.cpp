/*
 * Registers the rendering classes by passing each one as a template argument; Material is the only
 * one given an explicit name here, the others are registered by type alone.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<MeshFilter>();
  registry.Register<MeshRenderer>();
  registry.Register<SpriteRenderer>();
  registry.Register<Light>();
  registry.Register<Material>("Material");
}

}  // namespace engine
