#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/assets/Template.h"

namespace fuzzing {

/// What the asset targets share: one headless engine with the game's type registry over the shipped assets (so
/// that an input may use the shipped templates), logging captured and muted, and a scratch file for the input.
class FuzzEngine {
 public:
  /// The one instance, made on first use.
  static FuzzEngine& Get();

  /// Loads `input` as a template file; null when it is refused or is not a template. Whatever the load logs is
  /// dropped.
  std::shared_ptr<engine::Template> LoadTemplate(std::string_view input);
  /// Loads `input` as a data asset file; what it refuses is dropped.
  void LoadDataAsset(std::string_view input);
  /// Ends the input's run: lets the engine destroy what the run left and forgets the log.
  void Settle();

 private:
  FuzzEngine();
  void WriteInput(std::string_view input);

  struct State;
  std::unique_ptr<State> state_;
  std::filesystem::path file_;
};

}  // namespace fuzzing
