/*
 * Runs one of two level tools from the command line and returns the command's result as the exit
 * code. The arguments are checked before anything is built; then the game types are registered, an
 * engine is created and the chosen command prints to standard output.
 */
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/GameTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "race/levelcheck/CheckLevelsCommand.h"
#include "race/tools/JumpPathsCommand.h"

namespace {
void PrintUsage() {
  std::cout
      << "usage: leaprun-tools jump-paths <level>\n"
         "       leaprun-tools check-levels [level ...]\n"
         "  jump-paths   computes the jump paths of the level's trampolines, slides, poles, swings and ropes\n"
         "               writes them into the level file; <level> is a resource path (Levels/Test/JumpPathLevel)\n"
         "               under $LEAPRUN_ASSETS_DIR, else the source tree's assets folder\n"
         "  check-levels checks the named levels, or every map and bonus level, and prints each problem by\n"
         "               piece and field; exits with 1 when there is any\n";
}
}  // namespace

int main(int argc, char** argv) {
  const bool checkLevels = argc >= 2 && std::string_view(argv[1]) == "check-levels";
  // `jump-paths` needs exactly one level, so argc must be 3; `check-levels` also accepts an empty
  // list.
  if (!checkLevels && (argc != 3 || std::string_view(argv[1]) != "jump-paths")) {
    PrintUsage();
    return 2;
  }
  engine::TypeRegistry registry;
  leaprun_app::RegisterGameTypes(registry);
  engine::TypeRegistry::SetCurrent(&registry);
  // The inner block destroys the engine while the registry is still current. The pointer is
  // cleared afterwards, before the local registry dies.
  int result = 1;
  {
    engine::Engine engine(engine::Engine::Settings{});
    result = checkLevels ? RunCheckLevelsCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout)
                         : RunJumpPathsCommand(argv[2], std::cout);
  }
  engine::TypeRegistry::SetCurrent(nullptr);
  return result;
}
