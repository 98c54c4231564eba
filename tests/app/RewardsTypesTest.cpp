/*
 * Fills one registry with the game's types and looks them up by the plain strings a manifest would
 * hold. The tracker, the sync and the settings are checked separately, so a failure shows which
 * name, interface or trait is missing.
 */
#include <gtest/gtest.h>

#include "app/common/GameTypes.h"
#include "core/interfaces/ICloudConfigManager.h"
#include "core/interfaces/IProgressTracker.h"
#include "core/manifest/ModuleConstructors.h"
#include "engine/assets/TypeRegistry.h"
#include "services/config/SyncedConfig.h"

namespace {

// A module manifest names the tracker and the title-data sync, and the sync can list the tracker's settings.
TEST(RewardsTypesTest, TheTrackerAndTheTitleDataSyncAreKnownByName) {
  engine::TypeRegistry registry;
  leaprun_app::RegisterGameTypes(registry);
  const engine::TypeRegistry::Entry* tracker = registry.Find("ProgressTracker");
  // An assertion, not an expectation: the entry is dereferenced next, and a null one would crash
  // the whole test program.
  ASSERT_NE(tracker, nullptr);
  EXPECT_TRUE(registry.Implements<Corvane::Core::IProgressTracker>(*tracker));
  const auto* constructors = registry.FindTrait<Corvane::Core::ModuleConstructors>(*tracker);
  ASSERT_NE(constructors, nullptr);
  // The trait can be present while its constructor slot is empty, so the slot is tested as well.
  EXPECT_TRUE(static_cast<bool>(constructors->withoutArguments));

  const engine::TypeRegistry::Entry* sync = registry.Find("PlayfabConfigManager");
  ASSERT_NE(sync, nullptr);
  EXPECT_TRUE(registry.Implements<Corvane::Core::ICloudConfigManager>(*sync));
  EXPECT_NE(registry.Find("PlayfabConfigManagerConfig"), nullptr);

  const engine::TypeRegistry::Entry* settings = registry.Find("ProgressTrackerConfig");
  ASSERT_NE(settings, nullptr);
  const auto* synced = registry.FindTrait<Corvane::Playfab::SyncedConfigType>(*settings);
  ASSERT_NE(synced, nullptr);
  EXPECT_EQ(synced->type->Name(), "ProgressTrackerConfig") << "its title-data key";
}

}  // namespace
