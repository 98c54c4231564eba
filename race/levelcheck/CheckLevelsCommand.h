#pragma once

#include <iosfwd>
#include <string>
#include <vector>

/// The `check-levels [level ...]` command: checks the named level templates (resource paths such as Levels/Map03),
/// or every shipped map and bonus level when none is named, and writes one line per problem to `out`, then a
/// summary. Needs a current engine, the game's type registry and a resource root. Returns 0 when every level is
/// sound, 1 otherwise.
int RunCheckLevelsCommand(const std::vector<std::string>& levels, std::ostream& out);
