// The JSON reader and the template loader on any file: refused with an AssetError or loaded, never a crash, a hang
// or a leak. A text that parses is also read as a data asset, and what it loads is cloned once.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/Instantiate.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonReader.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    engine::JsonReader::Parse(input);
  } catch (const engine::JsonError&) {
    return 0;
  }
  fuzzing::FuzzEngine& fuzz = fuzzing::FuzzEngine::Get();
  if (auto loaded = fuzz.LoadTemplate(input)) {
    if (engine::GameObject* clone = engine::Instantiate(*loaded)) engine::Object::Destroy(clone);
  } else {
    fuzz.LoadDataAsset(input);
  }
  fuzz.Settle();
  return 0;
}
