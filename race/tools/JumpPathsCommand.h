#pragma once

#include <ostream>
#include <string_view>

/// The `jump-paths <level>` command: builds the level template at resource path `levelPath` in the current engine,
/// places the test racer ("Racers/TestRacer") and a simulator, computes every piece's jump paths and writes them into
/// the level's file (through a temporary file beside it, keeping its mode), leaving the rest of the file as it was.
/// A level file reached through a symbolic link is written at the link's target; a read-only one is refused before
/// anything is computed. Needs a current engine, type registry and resource root. Reports to `out`; returns 0 on
/// success, 1 when the level cannot be built or written.
int RunJumpPathsCommand(std::string_view levelPath, std::ostream& out);
