/*
 * Checks a cache of navigation meshes that is looked up by the course's geometry, first in memory
 * and then in the data folder. Pointers returned by CourseMeshCache::Get are compared to tell a
 * shared mesh from a new one, and path corners to tell whether two meshes answer alike. Clear
 * plays the part of a process restart: it forgets the meshes in memory but leaves the files, so
 * the next Get has to turn to the folder. The cache is static state shared by the tests, which is
 * why the fixture clears it on both sides of each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/nav/NavMeshPath.h"
#include "race/level/CourseMeshCache.h"
#include "race/level/CourseMeshFile.h"
#include "support/EngineFixture.h"

namespace race_tests {
namespace {

using engine::NavMeshBuildSource;

/// A floor with a hurdle at `hurdleX`.
std::vector<NavMeshBuildSource> Course(float hurdleX) {
  const auto box = [](float x, float y, float width, float height) {
    return NavMeshBuildSource::Box(engine::Matrix4x4::Translate({x, y, 0.0f}), engine::Vector3::zero,
                                   {width, height, 6.0f}, engine::NavMeshArea::NotWalkable);
  };
  // Boxes are given by centre and full size, so the floor spans x -5 to 25 with its top at y = 0.
  // The hurdle stands on it up to y = 1.5; with hurdleX = 8 it covers x 7.5 to 8.5.
  return {box(10.0f, -0.5f, 30.0f, 1.0f), box(hurdleX, 0.75f, 1.0f, 1.5f)};
}

namespace fs = std::filesystem;

/// Each test keeps its files in the fake platform's own data folder.
class CourseMeshCacheTest : public testing_support::EngineFixture {
 protected:
  CourseMeshCacheTest() { CourseMeshCache::Clear(); }
  // Runs before the base fixture's destructor, so the cache lets go of its meshes while the engine
  // is still up.
  ~CourseMeshCacheTest() override { CourseMeshCache::Clear(); }

  /// The one file kept in the data folder.
  static fs::path KeptFile() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(CourseMeshCache::Folder())) files.push_back(entry.path());
    // An EXPECT, because ASSERT cannot be used in a function that returns a value; the next line
    // therefore has to cope with an empty folder.
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }
  static std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteAll(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next Get reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  /// The path's corners across the course, to compare two meshes by what they answer.
  static std::vector<engine::Vector3> Corners(const engine::NavMesh& mesh) {
    engine::NavMeshPath path;
    // Both ends lie at y = 1, below the hurdle's top and on either side of it, so a straight line
    // between them would cross the hurdle.
    mesh.CalculatePath({0.0f, 1.0f, 0.0f}, {20.0f, 1.0f, 0.0f}, path);
    return path.Corners();
  }
};

TEST_F(CourseMeshCacheTest, TheSameCourseSharesOneMeshAndAnotherCourseGetsItsOwn) {
  const std::shared_ptr<engine::NavMesh> first = CourseMeshCache::Get(Course(8.0f));
  ASSERT_NE(first, nullptr);
  // Course returns a new vector on each call, so an equal pointer shows that courses are matched
  // by content.
  EXPECT_EQ(CourseMeshCache::Get(Course(8.0f)), first);
  const std::shared_ptr<engine::NavMesh> moved = CourseMeshCache::Get(Course(9.0f));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, first) << "a hurdle one metre on is another course";
  EXPECT_EQ(CourseMeshCache::Get(Course(8.0f)), first);
}

TEST_F(CourseMeshCacheTest, OnlyTheCoursesUsedLastAreKept) {
  const std::shared_ptr<engine::NavMesh> oldest = CourseMeshCache::Get(Course(2.0f));
  const std::shared_ptr<engine::NavMesh> kept = CourseMeshCache::Get(Course(3.0f));
  // Two courses are in already and the loop adds capacity - 1 others, which makes one more than
  // fits.
  for (std::size_t i = 0; i + 1 < CourseMeshCache::capacity; ++i) {
    if (i == 5) {
      EXPECT_EQ(CourseMeshCache::Get(Course(3.0f)), kept) << "a course used again moves to the front";
    }
    ASSERT_NE(CourseMeshCache::Get(Course(4.0f + static_cast<float>(i))), nullptr);
  }
  EXPECT_EQ(CourseMeshCache::Get(Course(3.0f)), kept);
  // The test still holds the old mesh, so its address cannot be reused and a different pointer
  // proves that the cache had dropped it.
  EXPECT_NE(CourseMeshCache::Get(Course(2.0f)), oldest) << "the least recently used course was built again";
}

// A new process (here: the memory forgotten) loads the mesh kept in the data folder instead of building it: the file
// is not written again, and the loaded mesh answers as the built one did.
TEST_F(CourseMeshCacheTest, AMeshKeptInTheDataFolderIsLoadedByTheNextProcess) {
  const std::shared_ptr<engine::NavMesh> built = CourseMeshCache::Get(Course(8.0f));
  ASSERT_NE(built, nullptr);
  const fs::path file = KeptFile();
  const std::string bytes = ReadAll(file);
  const auto writtenAt = fs::last_write_time(file);

  CourseMeshCache::Clear();
  const std::shared_ptr<engine::NavMesh> loaded = CourseMeshCache::Get(Course(8.0f));
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, built);
  // The write time also catches a rewrite with identical bytes, which the comparison of contents
  // below would miss.
  EXPECT_EQ(fs::last_write_time(file), writtenAt) << "a kept mesh is not built and written again";
  EXPECT_EQ(ReadAll(file), bytes);
  EXPECT_EQ(loaded->PolygonCount(), built->PolygonCount());
  EXPECT_EQ(Corners(*loaded), Corners(*built));
  EXPECT_EQ(Logs().Count(engine::LogLevel::Warning), 0u);
}

// A file that cannot be trusted is never loaded: the mesh is built again and the file replaced by a good one, which
// the next process loads.
TEST_F(CourseMeshCacheTest, AStaleOrDamagedFileIsBuiltAgainAndReplaced) {
  struct Case {
    const char* name;
    std::string (*spoil)(std::string bytes);
    bool warned;
  };
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }, true},
      {"truncated", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }, true},
      {"one byte changed in the mesh",
       [](std::string bytes) {
         // Flips a single bit and keeps the length, so the file's size alone cannot give the
         // damage away.
         bytes[bytes.size() - 40] = static_cast<char>(bytes[bytes.size() - 40] ^ 0x10);
         return bytes;
       },
       true},
      {"not a mesh file", [](std::string bytes) { return std::string(bytes.size(), 'x'); }, true},
      {"another course's file",
       [](std::string bytes) {
         const fs::path other = fs::path(CourseMeshCache::Folder()) / "other.navmesh";
         // Wraps the good bytes in a well-formed file under a different key. The extra file is
         // removed again because KeptFile expects only one in the folder.
         CourseMeshFile::Write(other.string(), "another course",
                               std::vector<unsigned char>(bytes.begin(), bytes.end()));
         std::string kept = ReadAll(other);
         fs::remove(other);
         return kept;
       },
       false},
  };
  const std::shared_ptr<engine::NavMesh> built = CourseMeshCache::Get(Course(8.0f));
  ASSERT_NE(built, nullptr);
  const fs::path file = KeptFile();
  const std::string good = ReadAll(file);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(file, c.spoil(good));
    // Warnings add up over the cases, so each case compares with the count taken just before its
    // own load.
    const std::size_t warnings = Logs().Count(engine::LogLevel::Warning);
    CourseMeshCache::Clear();
    const std::shared_ptr<engine::NavMesh> rebuilt = CourseMeshCache::Get(Course(8.0f));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(Corners(*rebuilt), Corners(*built));
    EXPECT_EQ(Logs().Count(engine::LogLevel::Warning), warnings + (c.warned ? 1u : 0u));
    EXPECT_EQ(ReadAll(KeptFile()), good) << "the file is replaced by the rebuilt mesh";
  }
}

}  // namespace
}  // namespace race_tests
