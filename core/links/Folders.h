/*
 * Keeps the framework's folder names together as compile-time constants, so that code building
 * resource paths can share one spelling.
 */
#pragma once

#include <string_view>

namespace Corvane::Core {
/// The framework's standard resource folders.
struct Folders {
  static constexpr std::string_view Views = "Views";
  static constexpr std::string_view Configs = "Configs";
  static constexpr std::string_view Modules = "Modules";
  static constexpr std::string_view Scenes = "Scenes";
  static constexpr std::string_view BundlesDestinationFolder = "Bundles";
};
}  // namespace Corvane::Core
