#pragma once

#include <string>
#include <utility>

namespace Plugins::RecommendedGamesBlock::Scripts {

/// A file of the video cache: its content's SHA-1 (40 upper-case hexadecimal digits) and where it is.
struct FileInfo {
  FileInfo(std::string checkSum, std::string fullPath) : CheckSum(std::move(checkSum)), FullPath(std::move(fullPath)) {}

  std::string CheckSum;
  std::string FullPath;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
