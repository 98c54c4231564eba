/*
 * Gives fuzz targets one engine per process, with the game's types registered and the asset root
 * set. An input is written to a file first, because the loaders take a path; an asset error then
 * counts as a normal refusal, while any other exception escapes to the caller.
 */
#include "tests/fuzz/FuzzEngine.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include "app/common/GameTypes.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/diagnostics/LogCapture.h"

namespace fuzzing {

// Members are destroyed in reverse order, so the engine goes before the registry and the log
// capture.
struct FuzzEngine::State {
  engine::LogCapture logs{true};
  engine::TypeRegistry registry;
  std::unique_ptr<engine::Engine> engine;
};

FuzzEngine& FuzzEngine::Get() {
  static FuzzEngine instance;
  return instance;
}

FuzzEngine::FuzzEngine() : state_(std::make_unique<State>()) {
  leaprun_app::RegisterGameTypes(state_->registry);
  engine::TypeRegistry::SetCurrent(&state_->registry);
  engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
  engine::Engine::Settings settings;
  // A fixed seed, so that the engine's random numbers do not vary between runs.
  settings.randomSeed = 1;
  state_->engine = std::make_unique<engine::Engine>(settings);
  file_ = std::filesystem::temp_directory_path() / ("leaprun-fuzz-" + std::to_string(::getpid()) + ".json");
}

void FuzzEngine::WriteInput(std::string_view input) {
  // Truncation removes the previous input, and the explicit size lets zero bytes through.
  std::ofstream(file_, std::ios::binary | std::ios::trunc)
      .write(input.data(), static_cast<std::streamsize>(input.size()));
}

std::shared_ptr<engine::Template> FuzzEngine::LoadTemplate(std::string_view input) {
  WriteInput(input);
  try {
    return engine::TemplateLoader::Load({file_, "Fuzz/Input", "Input"});
  } catch (const engine::AssetError&) {
    return nullptr;
  }
}

void FuzzEngine::LoadDataAsset(std::string_view input) {
  WriteInput(input);
  try {
    engine::loaders::LoadData({file_, "Fuzz/Input", "Input"});
  } catch (const engine::AssetError&) {
    // Refused with a message: what the target wants.
  }
}

void FuzzEngine::Settle() {
  state_->engine->Step();
  state_->logs.Clear();
}

}  // namespace fuzzing
