/*
 * Fills a type registry by calling the registration function of each part of the program in turn,
 * then adds the classes of this folder directly. It keeps no state of its own; all the results are
 * in the registry passed in, so it has to run before anything looks up a type there.
 */
#include "app/common/GameTypes.h"

#include "app/common/RacerCharacter.h"
#include "app/common/RacerView.h"

#include "core/CoreTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "packages/spline/SplineTypes.h"
#include "race/RaceTypes.h"
#include "rewards/RewardsTypes.h"
#include "screens/ScreensTypes.h"
#include "services/ServiceTypes.h"
#include "ui/UiTypes.h"

namespace leaprun_app {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  engine::EngineTypes::Register(registry);
  engine::CanvasTypes::Register(registry);
  engine::RegisterPhysicsTypes(registry);
  engine::RegisterNavTypes(registry);
  engine::RegisterAnimTypes(registry);
  engine::RegisterRenderTypes(registry);
  packages::spline::RegisterSplineTypes(registry);
  Corvane::Core::CoreTypes::Register(registry);
  RegisterRaceTypes(registry);
  Corvane::Windows::UiTypes::Register(registry);
  Corvane::ServiceTypes::Register(registry);
  Corvane::RewardsTypes::Register(registry);
  RegisterScreensTypes(registry);
  // These classes have no registration function of their own, so a new component of this folder is
  // added here.
  registry.Register<leaprun_app::RacerCharacter>();
  registry.Register<leaprun_app::RacerCharacters>();
  registry.Register<leaprun_app::RacerView>();
}

}  // namespace leaprun_app
