#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/platform/SystemLanguage.h"

namespace engine {

class FontAsset;

/// The fonts the system's font packages install: DejaVu Sans for Latin, Greek and Cyrillic scripts, and the Noto
/// Sans CJK collection for Chinese, Japanese and Korean (one face per region in one file).
class SystemFonts {
 public:
  /// The Latin font file, or an empty path when it is not installed.
  static std::filesystem::path LatinFile();
  /// The CJK collection file, or an empty path when it is not installed.
  static std::filesystem::path CjkFile();
  /// True for the languages written with CJK characters.
  static bool UsesCjk(SystemLanguage language);
  /// The region tag of the CJK collection face a language reads best in ("JP", "KR", "SC", "TC"); empty for others.
  static std::string_view CjkRegion(SystemLanguage language);
  /// A font asset for texts in `language`: the CJK collection for CJK languages, the Latin font otherwise (null when
  /// the file is not installed).
  static std::shared_ptr<FontAsset> ForLanguage(SystemLanguage language);
};

}  // namespace engine
