#pragma once

#include <string>
#include <string_view>

namespace Corvane::Core {
class FileHelper {
 public:
  /// The address of a file among the application's streaming assets on Android: "jar:file://", the
  /// application's data path and "/!assets/", joined with `fileName` as paths join (an absolute `fileName`
  /// stands alone).
  static std::string GetStreamingAssetsPath(std::string_view fileName);
};
}  // namespace Corvane::Core
