/*
 * Checks level templates and prints their problems, for use by hand or in a script. The arguments
 * become a list of resource paths, each checked in turn with the game's types registered, and the
 * issues are added up for the exit code: 0 for none, 1 for some, 2 for an unknown option.
 */
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/GameTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "race/levelcheck/LevelCheck.h"

namespace {

void PrintUsage() {
  std::cout << "usage: levelcheck [level ...]\n"
               "  Checks the named level templates (resource paths such as Levels/Map03), or every shipped map and\n"
               "  bonus level when none is named. Prints one line per problem; exits with 1 when there is any.\n"
               "  LEAPRUN_ASSETS_DIR selects another assets folder.\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> levels;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    }
    if (arg.starts_with("-")) {
      PrintUsage();
      return 2;
    }
    levels.emplace_back(arg);
  }
  // Filled only when no level was named, so naming one level checks that one alone.
  if (levels.empty()) levels = LevelCheck::ShippedLevelPaths();

  engine::Engine engine(engine::Engine::Settings{});
  engine::TypeRegistry registry;
  leaprun_app::RegisterGameTypes(registry);
  // Made current before the first template is checked, and cleared at the end while the registry
  // still exists.
  engine::TypeRegistry::SetCurrent(&registry);

  int problems = 0;
  for (const std::string& level : levels) {
    const std::vector<LevelIssue> issues = LevelCheck::CheckTemplate(level);
    for (const LevelIssue& issue : issues) std::cout << issue.ToString() << "\n";
    if (issues.empty()) std::cout << level << ": ok\n";
    problems += static_cast<int>(issues.size());
  }
  std::cout << levels.size() << " levels checked, " << problems << " problems\n";
  engine::TypeRegistry::SetCurrent(nullptr);
  // Returns 1 rather than the count: where an exit status keeps only eight bits, 256 problems
  // would read as 0.
  return problems == 0 ? 0 : 1;
}
