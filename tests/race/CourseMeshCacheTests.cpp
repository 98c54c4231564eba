#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "race/level/CourseMeshCache.h"

namespace race_tests {
namespace {

using engine::NavMeshBuildSource;

/// A floor with a hurdle at `hurdleX`.
std::vector<NavMeshBuildSource> Course(float hurdleX) {
  const auto box = [](float x, float y, float width, float height) {
    return NavMeshBuildSource::Box(engine::Matrix4x4::Translate({x, y, 0.0f}), engine::Vector3::zero,
                                   {width, height, 6.0f}, engine::NavMeshArea::NotWalkable);
  };
  return {box(10.0f, -0.5f, 30.0f, 1.0f), box(hurdleX, 0.75f, 1.0f, 1.5f)};
}

class CourseMeshCacheTest : public ::testing::Test {
 protected:
  CourseMeshCacheTest() { CourseMeshCache::Clear(); }
  ~CourseMeshCacheTest() override { CourseMeshCache::Clear(); }
};

TEST_F(CourseMeshCacheTest, TheSameCourseSharesOneMeshAndAnotherCourseGetsItsOwn) {
  const std::shared_ptr<engine::NavMesh> first = CourseMeshCache::Get(Course(8.0f));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CourseMeshCache::Get(Course(8.0f)), first);
  const std::shared_ptr<engine::NavMesh> moved = CourseMeshCache::Get(Course(9.0f));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, first) << "a hurdle one metre on is another course";
  EXPECT_EQ(CourseMeshCache::Get(Course(8.0f)), first);
}

TEST_F(CourseMeshCacheTest, OnlyTheCoursesUsedLastAreKept) {
  const std::shared_ptr<engine::NavMesh> oldest = CourseMeshCache::Get(Course(2.0f));
  const std::shared_ptr<engine::NavMesh> kept = CourseMeshCache::Get(Course(3.0f));
  for (std::size_t i = 0; i + 1 < CourseMeshCache::capacity; ++i) {
    if (i == 5) {
      EXPECT_EQ(CourseMeshCache::Get(Course(3.0f)), kept) << "a course used again moves to the front";
    }
    ASSERT_NE(CourseMeshCache::Get(Course(4.0f + static_cast<float>(i))), nullptr);
  }
  EXPECT_EQ(CourseMeshCache::Get(Course(3.0f)), kept);
  EXPECT_NE(CourseMeshCache::Get(Course(2.0f)), oldest) << "the least recently used course was built again";
}

}  // namespace
}  // namespace race_tests
