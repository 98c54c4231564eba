#pragma once

namespace engine {

class TypeRegistry;

/// Registers the animation part's components and data assets (Animator, ParticleSystem, VideoPlayer,
/// AnimatorController) for templates and asset files.
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace engine
