#pragma once

#include <optional>
#include <string>

namespace engine {

/// What a video player needs to know of a clip without decoding it: its length and picture size, read from the
/// movie header of an MP4 / QuickTime file.
struct VideoClipInfo {
  double lengthSeconds = 0.0;
  int width = 0;
  int height = 0;

  /// Reads the header of the file at `path`; on failure returns nothing and says why in `error`.
  static std::optional<VideoClipInfo> Read(const std::string& path, std::string& error);
};

}  // namespace engine
