#pragma once

#include <filesystem>
#include <memory>

namespace engine {

class Texture2D;

/// Saves frames as PNG files.
class Screenshot {
 public:
  /// Writes the last frame the current renderer drew (see Renderer::Current) to `path` as a PNG. False, with the
  /// reason logged, when nothing is being drawn or the file cannot be written.
  static bool Capture(const std::filesystem::path& path);
  /// Writes any RGBA texture (rows from the top) as a PNG; false when the file cannot be written.
  static bool WritePng(const Texture2D& image, const std::filesystem::path& path);
};

}  // namespace engine
