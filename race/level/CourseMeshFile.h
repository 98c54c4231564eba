#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A course mesh kept in a file: the key it was built for (the course's geometry and the program that built it) and
/// the mesh's bytes, sealed by a checksum, so that a file of another course or of another build, a truncated or a
/// damaged file is told apart from a good one.
class CourseMeshFile {
 public:
  /// The mesh bytes kept at `path` for `key`. Nothing when there is no file; nothing, after a warning, when the file
  /// was written for another key or is damaged.
  static std::optional<std::vector<unsigned char>> Read(const std::string& path, const std::string& key);
  /// Keeps `data` for `key` at `path`, through a temporary file renamed over it. False, after a warning, when the
  /// file cannot be written.
  static bool Write(const std::string& path, const std::string& key, const std::vector<unsigned char>& data);
  /// 64-bit FNV-1a of `bytes`: the files' checksum, and the hash that names them.
  static std::uint64_t Hash(const std::string& bytes);
};
