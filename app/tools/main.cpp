#include <iostream>
#include <string_view>

#include "app/common/GameTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "race/tools/JumpPathsCommand.h"

namespace {
void PrintUsage() {
  std::cout << "usage: leaprun-tools jump-paths <level>\n"
               "  jump-paths   computes the jump paths of the level's trampolines, slides, poles, swings and ropes\n"
               "               writes them into the level file; <level> is a resource path (Levels/Test/JumpPathLevel)\n"
               "               under $LEAPRUN_ASSETS_DIR, else the source tree's assets folder\n";
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]) != "jump-paths") {
    PrintUsage();
    return 2;
  }
  engine::TypeRegistry registry;
  leaprun_app::RegisterGameTypes(registry);
  engine::TypeRegistry::SetCurrent(&registry);
  int result = 1;
  {
    engine::Engine engine(engine::Engine::Settings{});
    result = RunJumpPathsCommand(argv[2], std::cout);
  }
  engine::TypeRegistry::SetCurrent(nullptr);
  return result;
}
