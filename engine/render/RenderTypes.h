#pragma once

namespace engine {

class TypeRegistry;

/// Registers the rendering classes that templates and data files name: the camera, mesh filter and renderer, the
/// light and the material data asset. Called after the engine's own types.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
