#pragma once

#include <filesystem>
#include <string>

#include "engine/json/Json.h"

namespace engine {

/// The file an asset is loaded from.
struct AssetSource {
  std::filesystem::path file;
  /// The resource path that named it ("Configs/BootConfig").
  std::string resourcePath;
  /// The file name without extension.
  std::string name;

  /// The whole file; throws AssetError when it cannot be read.
  std::string ReadAll() const;
  /// The file parsed as JSON; throws AssetError with the parser's message when it does not parse.
  Json ReadJson() const;
  /// The file as the messages name it.
  std::string Label() const { return file.string(); }
};

}  // namespace engine
