/*
 * Checks that a watch and its copy report the end of their flag, whether the flag was destroyed or
 * ended by a call.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/memory/LifetimeFlag.h"

namespace Corvane::Core {
namespace {

TEST(LifetimeFlagTest, WatchesReadEndedOnceTheOwnerEndsOrIsGone) {
  // The optional lets the flag be destroyed while both watches are still in scope.
  std::optional<LifetimeFlag> owner(std::in_place);
  const LifetimeFlag::Watch early = owner->Watched();
  const LifetimeFlag::Watch copy = early;
  EXPECT_TRUE(copy.IsAlive());
  owner.reset();  // the watches outlive the flag and stay readable
  EXPECT_FALSE(early.IsAlive());
  EXPECT_FALSE(copy.IsAlive());

  LifetimeFlag ended;
  ended.End();
  EXPECT_FALSE(ended.Watched().IsAlive()) << "a watch taken after the end reads ended too";
}

}  // namespace
}  // namespace Corvane::Core
