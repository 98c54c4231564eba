/*
 * Checks each given path in turn, or the shipped list when none is given, prints the issues level
 * by level and turns their total into the exit code.
 */
#include "race/levelcheck/CheckLevelsCommand.h"

#include <ostream>

#include "race/levelcheck/LevelCheck.h"

int RunCheckLevelsCommand(const std::vector<std::string>& levels, std::ostream& out) {
  const std::vector<std::string> paths = levels.empty() ? LevelCheck::ShippedLevelPaths() : levels;
  int problems = 0;
  for (const std::string& level : paths) {
    const std::vector<LevelIssue> issues = LevelCheck::CheckTemplate(level);
    for (const LevelIssue& issue : issues) out << issue.ToString() << "\n";
    if (issues.empty()) out << level << ": ok\n";
    problems += static_cast<int>(issues.size());
  }
  out << paths.size() << " levels checked, " << problems << " problems\n";
  return problems == 0 ? 0 : 1;
}
