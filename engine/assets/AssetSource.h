#pragma once

#include <filesystem>
#include <string>

#include "engine/json/Json.h"
#include "engine/json/JsonError.h"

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
  /// The file parsed as JSON (see `JsonReader`); throws AssetError naming the file, the line and the field when it
  /// is refused.
  Json ReadJson() const;
  /// The message for an error found in the file's JSON after it parsed: the file, the line of the error's field, the
  /// error ("Levels/Map01.json: line 12: JSON field 'objects[3].mapID': ...").
  std::string Describe(const JsonError& error) const;
  /// The file as the messages name it.
  std::string Label() const { return file.string(); }
};

}  // namespace engine
