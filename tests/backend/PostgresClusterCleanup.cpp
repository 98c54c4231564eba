#include <gtest/gtest.h>

#include "PostgresCluster.h"

// Run by ctest after every other test of this program (the cleanup step of the shared cluster); disabled otherwise.
TEST(PostgresCluster, DISABLED_StopShared) { backend_testing::PostgresCluster::StopShared(); }
