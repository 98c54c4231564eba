/*
 * Feeds damaged copies of a shipped course through the level loader and the race's own level
 * check, and expects each to be refused with a precise message. The fixture keeps the course text
 * in `base`; a test applies one textual change to it, writes the result to a temporary file and
 * loads that file as a template. Damage the loader can detect ends there as an `AssetError`.
 * Damage that still loads is handed to the race manager, which must leave `currentLevel` empty and
 * log the reason.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RaceFlowFixture.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "packages/spline/SplineTypes.h"

namespace race_tests {
namespace {

namespace fs = std::filesystem;

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

/// One change to the text of a sound level file, and what is said about the changed file.
struct FileChange {
  const char* name;
  // Must occur literally in the course file, spacing included. Where it occurs more than once, the
  // first occurrence is the one changed.
  std::string from;
  std::string to;
  /// In the loader's error (after "<file>: line <line of `from`>: "), or in the level check's refusal.
  std::string message;
};

// A shipped course, changed the way an outside tester would change it, loaded as the race loads its levels.
class HostileLevelTest : public RaceFlowFixture {
 protected:
  // The type registry is reached through a global accessor and may already hold the spline types
  // from an earlier test, hence the check before registering. The process id in the file name
  // keeps test processes running side by side from overwriting each other's level.
  HostileLevelTest() {
    if (!engine::TypeRegistry::Current().Find("Spline"))
      packages::spline::RegisterSplineTypes(engine::TypeRegistry::Current());
    std::ifstream stream(fs::path(LEAPRUN_SOURCE_DIR) / "assets/Levels/Test/LoopCourse.json");
    std::stringstream text;
    text << stream.rdbuf();
    base = text.str();
    file = fs::temp_directory_path() / ("hostile-level-" + std::to_string(::getpid()) + ".json");
  }
  ~HostileLevelTest() override { fs::remove(file); }

  /// The base text with `change` applied; fails the test when `from` is not in it.
  std::string Changed(const FileChange& change) const {
    std::string text = base;
    // `LineOf` searches for the first occurrence too, so the expected line belongs to the place
    // changed here. Without the check for `npos`, `replace` would throw instead of leaving a
    // readable test failure.
    const auto at = text.find(change.from);
    EXPECT_NE(at, std::string::npos) << change.name;
    if (at != std::string::npos) text.replace(at, change.from.size(), change.to);
    return text;
  }
  // Counts the line breaks before `part` in the unchanged text, so a part on the first line gives
  // 1. The number also holds for the changed text, because nothing before the change moves. `part`
  // must be in `base`.
  std::size_t LineOf(const std::string& part) const {
    const auto at = base.find(part);
    return 1 + static_cast<std::size_t>(std::count(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  }

  /// Loads the text as the level template "Case"; null after a load error, which goes to `error`.
  std::shared_ptr<engine::Template> Load(const std::string& text, std::string& error) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(file, std::ios::trunc) << text;
    try {
      std::shared_ptr<engine::Template> level = engine::TemplateLoader::Load({file, "Levels/Case", "Case"});
      if (level) level->SetName("Case");
      return level;
    } catch (const engine::AssetError& refused) {
      error = refused.what();
      return nullptr;
    }
  }

  std::string base;
  fs::path file;
};

TEST_F(HostileLevelTest, BrokenFilesAreRefusedNamingTheFileTheLineAndTheField) {
  // Matches the probe object as the course writes it. Cutting off its last brace lets the nesting
  // cases append one more member and close the object again.
  const std::string probe = R"({"name": "Probe", "components": [{"type": "NavMeshAgent"}]})";
  const std::vector<FileChange> cases = {
      {"NumberOutOfRange", R"("x": 70)", R"("x": 1e309)",
       "JSON field 'children[3].components[0].fields.size.x': the number 1e309 is out of range"},
      {"MemberTwice", R"("name": "Probe",)", R"("name": "Probe", "name": "Other",)",
       "JSON field 'children[2]': member 'name' is written twice"},
      {"WrongType", R"("x": 70)", R"("x": "wide")", "JSON field 'children[3].components[0].fields.size"},
      {"LayerNotWhole", R"("layer": 9,)", R"("layer": 9.5,)",
       "JSON field 'children[3].layer': expected a layer number from 0 to 31, found the number 9.5"},
      {"ArraysTooDeep", probe, probe.substr(0, probe.size() - 1) + ", \"x\": " + Repeat("[", 100000) + "]}",
       "nested deeper than 256"},
      {"ChildrenTooDeep", probe,
       probe.substr(0, probe.size() - 1) + ", \"children\": " + Repeat("[{\"children\": ", 100000) + "]}",
       "nested deeper than 256"},
      {"ObjectsTooDeep", probe,
       probe.substr(0, probe.size() - 1) + ", \"children\": [" + Repeat("{\"children\": [", 110) + Repeat("]}", 110) +
           "]}",
       "objects nested deeper than 100"},
  };
  // The last case adds 110 nested objects, each with its own array: about 220 levels, which stays
  // under the 256 allowed for JSON nesting but exceeds the 100 allowed for objects. So the object
  // limit has to be the one that answers.
  for (const FileChange& change : cases) {
    SCOPED_TRACE(change.name);
    std::string error;
    EXPECT_FALSE(Load(Changed(change), error));
    const std::string where = file.string() + ": line " + std::to_string(LineOf(change.from)) + ": ";
    // The deep cases hold 100000 brackets, so failure output is cut to 300 characters, and the
    // size limit below makes sure the loader's message does not quote the whole input.
    EXPECT_TRUE(error.starts_with(where)) << error.substr(0, 300);
    EXPECT_NE(error.find(change.message), std::string::npos) << error.substr(0, 300);
    EXPECT_LT(error.size(), 600u);
  }
}

TEST_F(HostileLevelTest, TheRaceRefusesALevelTheLevelCheckRefusesWithItsMessages) {
  const std::vector<FileChange> cases = {
      {"InfiniteBox", R"("x": 70)", R"("x": 1e39)", "Case: Track BoxCollider.size: (inf, 1, 6) must be positive"},
      {"NegativeBox", R"("x": 70)", R"("x": -70)", "Case: Track BoxCollider.size: (-70, 1, 6) must be positive"},
      {"ZeroScale", R"({"x": 20, "y": -0.5, "z": 0}})",
       R"({"x": 20, "y": -0.5, "z": 0}, "localScale": {"x": 1, "y": 0, "z": 1}})",
       "Case: Track Transform.localScale: (1, 0, 1) has a zero or non-finite axis"},
      {"NoStart", R"("startPosition": "Start",)", "", "Case: Level.startPosition: refers to nothing"},
      {"CoinsWithoutSpacing", R"({"name": "Probe")",
       R"({"name": "Gold", "components": [{"type": "Spline", "fields": {"points": [{"position": {"x": 2, "y": 1, "z": 0}},
          {"position": {"x": 9, "y": 1, "z": 0}}]}}, {"type": "CoinPath", "fields": {"coinDisance": 0}}]},
        {"name": "Probe")",
       "Case: Gold CoinPath.coinDisance: 0 must be above 0"},
  };
  manager->LoadingFinished();
  for (const FileChange& change : cases) {
    SCOPED_TRACE(change.name);
    // Without clearing, a message logged for an earlier row could satisfy a later one.
    Logs().Clear();
    std::string error;
    // These files must load: 1e39 fits a double, unlike the 1e309 of the loader test, but exceeds
    // the largest float of about 3.4e38 and arrives as infinity. Only the level check can refuse
    // it.
    std::shared_ptr<engine::Template> level = Load(Changed(change), error);
    ASSERT_TRUE(level) << error;
    // The list holds a single template, which is why the expected log line names template 0.
    manager->levels = {level};
    manager->StartSearching();
    EXPECT_FALSE(manager->currentLevel);
    EXPECT_TRUE(Logs().Contains("level template 0 refused: " + change.message)) << ::testing::PrintToString(Messages());
  }

  // The course itself races; a level is checked once however often it is raced.
  Logs().Clear();
  // Control run: the unchanged course must start a race, which shows that the refusals above came
  // from the changes and not from the course.
  std::string error;
  manager->levels = {Load(base, error)};
  manager->StartSearching();
  EXPECT_TRUE(manager->currentLevel) << error << ::testing::PrintToString(Messages());
}

}  // namespace
}  // namespace race_tests
