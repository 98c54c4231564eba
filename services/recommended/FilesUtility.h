#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/recommended/FileInfo.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

/// The video cache's file helpers. Cached videos are found by the SHA-1 of their content, whatever their names.
class FilesUtility {
 public:
  /// Every regular file directly inside `cachePath` (not in subfolders) with the checksum of its content, in the
  /// order the file system lists them. A file that cannot be read is left out (logged); a missing folder gives none.
  static std::vector<FileInfo> ReadCachedVideoFiles(const std::string& cachePath);
  /// The SHA-1 of the file's content as 40 upper-case hexadecimal digits; throws std::runtime_error when the file
  /// cannot be read.
  static std::string GetSHA1Checksum(const std::string& path);
  /// The SHA-1 of `bytes`, as `GetSHA1Checksum` writes it.
  static std::string Sha1Hex(std::string_view bytes);
  /// True for exactly 40 hexadecimal digits of either case: the only video hashes that may name a cached file.
  static bool IsVideoHash(std::string_view text);
  static std::string ToUpper(std::string text);
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
