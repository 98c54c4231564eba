/*
 * Feeds the race's component classes into the type registry passed in, one call per class, so that
 * templates can refer to them by type. The calls run top to bottom, and a class that others build
 * on comes before the classes that name it with `Base`. Some entries also carry an interface link
 * through `Implements`. Developer-only components are entered under a compile-time switch, and one
 * animation behaviour goes to a separate static registry at the end. A new component needs both
 * its include and its own line in the function.
 */
#include "race/RaceTypes.h"

#include "engine/anim/StateMachineBehaviourTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "race/ai/AIPlayerNew.h"
#include "race/ai/AiSkinManager.h"
#include "race/ai/TriggerInfo.h"
#include "race/camera/CameraFollower.h"
#include "race/coins/Coin.h"
#include "race/coins/CoinManager.h"
#include "race/coins/CoinPath.h"
#include "race/decorations/AutoDestroyParticleSystem.h"
#include "race/decorations/DirectionArrow.h"
#include "race/decorations/DirectionArrowManager.h"
#include "race/decorations/MoveBackground.h"
#include "race/decorations/ScrollTexture.h"
#include "race/devpanel/ClearSave.h"
#include "race/devpanel/DeveloperTools.h"
#include "race/devpanel/SettingsManager.h"
#include "race/devtools/AnimTest.h"
#include "race/devtools/ItemManager.h"
#include "race/devtools/ItemRotation.h"
#include "race/devtools/OrvelSceneGec.h"
#include "race/devtools/TimerOrvel.h"
#include "race/devtools/test.h"
#include "race/devtools/testNavigation.h"
#include "race/flow/GameManager.h"
#include "race/level/Level.h"
#include "race/level/NavMeshManager.h"
#include "race/level/RankItem.h"
#include "race/level/RankingManager.h"
#include "race/obstacles/AirBootsControl.h"
#include "race/obstacles/AirBootsPlatform.h"
#include "race/obstacles/LadderControl.h"
#include "race/obstacles/LadderExit.h"
#include "race/obstacles/LadderPlatform.h"
#include "race/obstacles/PoleControl.h"
#include "race/obstacles/PolePlatform.h"
#include "race/obstacles/Rope.h"
#include "race/obstacles/RopeControl.h"
#include "race/obstacles/RopeExit.h"
#include "race/obstacles/RopeSpawn.h"
#include "race/obstacles/Swing.h"
#include "race/obstacles/SwingControl.h"
#include "race/obstacles/SwingRotate.h"
#include "race/obstacles/Zipline.h"
#include "race/obstacles/ZiplineControl.h"
#include "race/pieces/BreakForce.h"
#include "race/pieces/DirectionCheck.h"
#include "race/pieces/FlipPlatform.h"
#include "race/pieces/ForceArea.h"
#include "race/pieces/LevelFinish.h"
#include "race/pieces/MovingPlatform.h"
#include "race/pieces/PlatformBase.h"
#include "race/pieces/Ramp.h"
#include "race/pieces/SlidePlatform.h"
#include "race/pieces/SpeedArea.h"
#include "race/pieces/Teleport.h"
#include "race/pieces/Trampoline.h"
#include "race/racer/CharacterBase.h"
#include "race/racer/CollisionManager.h"
#include "race/racer/Controller.h"
#include "race/racer/IStopControl.h"
#include "race/racer/JumpManager.h"
#include "race/racer/MotionAnimation.h"
#include "race/racer/RootMotionManager.h"
#include "race/racer/StateManager.h"
#include "race/records/RecordMapItem.h"
#include "race/records/WorldRecordData.h"
#include "race/scheduling/BasicCoroutineHandler.h"
#include "race/themes/ThemeManager.h"
#include "race/tools/CollisionCheck.h"
#include "race/tools/DistanceHelper.h"
#include "race/tools/PhysicsSimulation.h"
#include "race/tools/SimulateController.h"
#include "race/tuning/FirebaseController.h"

void RegisterRaceTypes(engine::TypeRegistry& registry) {
  // Scene singletons.
  registry.Register<FirebaseController>();
  registry.Register<BasicCoroutineHandler>();
  registry.Register<GameManager>();
  // The switch is a compile-time constant, so a build without developer tools enters none of these
  // types. This is not a template, so the branch is still type-checked when it is discarded, and
  // the headers of these classes must stay included in every build.
  if constexpr (developerToolsBuilt) {
    registry.Register<SettingsManager>();
    registry.Register<ClearSave>();
    registry.Register<TimerOrvel>();
    registry.Register<OrvelSceneGec>();
    registry.Register<AnimTest>();
    registry.Register<test>();
    registry.Register<testNavigation>();
    registry.Register<ItemManager>();
  }

  // Racers.
  registry.Register<Controller>();
  registry.Register<CharacterBase>();
  registry.Register<StateManager>();
  registry.Register<CollisionManager>();
  registry.Register<JumpManager>();
  registry.Register<RootMotionManager>();
  registry.Register<AIPlayerNew>();
  registry.Register<LadderControl>();
  // The C++ base list is not visible to the registry, so the interface is stated by hand on each
  // control that has it. A new control that stops in the same way needs this link as well as the
  // C++ inheritance. `LadderControl` is entered without it.
  registry.Register<ZiplineControl>().Implements<IStopControl>();
  registry.Register<PoleControl>().Implements<IStopControl>();
  registry.Register<AirBootsControl>().Implements<IStopControl>();
  registry.Register<RopeControl>().Implements<IStopControl>();
  registry.Register<SwingControl>().Implements<IStopControl>();

  // Level pieces.
  registry.Register<Level>();
  registry.Register<LevelFinish>();
  registry.Register<DirectionCheck>();
  registry.Register<ForceArea>();
  registry.Register<SpeedArea>();
  registry.Register<FlipPlatform>();
  registry.Register<BreakForce>();
  registry.Register<Teleport>();
  registry.Register<Coin>();
  // This base must stay above the platforms that name it below, because their
  // `Base<PlatformBase>()` links refer to a type entered earlier. It is also given its name as an
  // explicit string here, unlike the other components in this function.
  registry.Register<PlatformBase>("PlatformBase");
  // From here to `Swing`, each platform states its parent, which ties it to the `PlatformBase`
  // entry. A new platform that derives from it belongs in this run with the same link.
  registry.Register<Trampoline>().Base<PlatformBase>();
  registry.Register<Ramp>().Base<PlatformBase>();
  registry.Register<SlidePlatform>().Base<PlatformBase>();
  registry.Register<LadderPlatform>().Base<PlatformBase>();
  registry.Register<PolePlatform>().Base<PlatformBase>();
  registry.Register<Zipline>().Base<PlatformBase>();
  registry.Register<AirBootsPlatform>().Base<PlatformBase>();
  registry.Register<Rope>().Base<PlatformBase>();
  registry.Register<Swing>().Base<PlatformBase>();
  // The two exits are entered as plain components, with no link to `PlatformBase`, although they
  // belong to the rope and ladder pieces.
  registry.Register<RopeExit>();
  registry.Register<LadderExit>();

  // Computer racers and traversal obstacles.
  registry.Register<TriggerInfo>();
  registry.Register<AiSkinManager>();
  registry.Register<SwingRotate>();
  registry.Register<RopeSpawn>();

  // Moving platforms and the live ranking.
  registry.Register<MovingPlatform>();
  registry.Register<NavMeshManager>();
  registry.Register<RankingManager>();
  registry.Register<RankItem>();

  // Camera, coins, themes, records and the jump-path simulator.
  registry.Register<CameraFollower>();
  registry.Register<CoinManager>();
  registry.Register<CoinPath>();
  registry.Register<ThemeManager>();
  registry.Register<WorldRecordData>();
  registry.Register<RecordMapItem>();
  // These tool components are entered outside the developer switch, so a level that holds them can
  // name them in every build.
  registry.Register<PhysicsSimulation>();
  registry.Register<CollisionCheck>();
  registry.Register<SimulateController>();
  registry.Register<DistanceHelper>();

  // Decorations.
  registry.Register<DirectionArrow>();
  registry.Register<DirectionArrowManager>();
  registry.Register<ScrollTexture>();
  registry.Register<MoveBackground>();
  registry.Register<AutoDestroyParticleSystem>();
  // Its header sits with the developer tools, but it is entered here, outside the switch, so it is
  // known in builds without those tools too.
  registry.Register<ItemRotation>();

  // State behaviours live in their own static registry, not in `registry`, and are found by the
  // class's `typeName` string. The entry is therefore shared by the process rather than owned by
  // the registry the caller passed.
  engine::StateMachineBehaviourTypes::Register<MotionAnimation>(MotionAnimation::typeName);
}
