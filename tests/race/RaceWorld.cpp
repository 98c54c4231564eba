/*
 * Sets up the process-wide state that templates need to load: a registry filled with the engine's
 * types and then the race's, installed as the current one, and the source tree's assets folder as
 * resource root. Spawn relies on that state, and the destructor takes it down again.
 */
#include "RaceWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/StateMachineBehaviourTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "race/RaceTypes.h"

namespace race_tests {

RaceWorld::RaceWorld() {
  engine::EngineTypes::Register(registry_);
  engine::RegisterPhysicsTypes(registry_);
  engine::RegisterAnimTypes(registry_);
  engine::CanvasTypes::Register(registry_);
  engine::RegisterNavTypes(registry_);
  engine::RegisterRenderTypes(registry_);
  RegisterRaceTypes(registry_);
  engine::TypeRegistry::SetCurrent(&registry_);
  engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
}

RaceWorld::~RaceWorld() {
  engine::Resources::ResetForTests();
  // The current registry is a pointer to a member, so it is cleared here, before `registry_`
  // itself is destroyed after this body.
  engine::TypeRegistry::SetCurrent(nullptr);
  engine::StateMachineBehaviourTypes::ResetForTests();
}

// A load error is recorded as a non-fatal failure and gives null, so the calling test keeps
// running.
engine::GameObject* RaceWorld::Spawn(std::string_view path) {
  std::shared_ptr<engine::Template> source;
  try {
    source = engine::Resources::LoadChecked<engine::Template>(path);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "template " << path << " does not load: " << error.what();
    return nullptr;
  }
  return engine::Instantiate(*source);
}

}  // namespace race_tests
