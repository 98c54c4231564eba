#pragma once

#include "core/CoreTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace core_tests {
/// A fresh engine with a type registry holding the engine's and the framework core's classes (plus whatever a
/// test adds before loading), and an empty assets folder of its own.
class AssetsCoreFixture : public testing_support::EngineFixture {
 protected:
  AssetsCoreFixture() {
    engine::EngineTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    root = std::filesystem::path(Platform().PersistentDataPath()) / "assets";
    std::filesystem::create_directories(root);
    engine::Resources::SetRoot(root);
  }

  ~AssetsCoreFixture() override {
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }

  void Write(const std::string& path, std::string_view content) {
    const auto file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

  engine::TypeRegistry registry;
  std::filesystem::path root;
};
}  // namespace core_tests
