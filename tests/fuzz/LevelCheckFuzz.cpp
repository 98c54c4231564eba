// The level check on any level file the loader accepts: issues or none, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "race/levelcheck/LevelCheck.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzEngine& fuzz = fuzzing::FuzzEngine::Get();
  if (auto level = fuzz.LoadTemplate(std::string_view(reinterpret_cast<const char*>(data), size))) {
    if (engine::GameObject* root = level->Root()) LevelCheck::Check(*root, "Fuzz/Input");
  }
  fuzz.Settle();
  return 0;
}
