/*
 * Fixed MIME strings as compile-time views over literals, so they need no allocation or set-up and
 * stay valid for the whole run.
 */
#pragma once

#include <string_view>

namespace Corvane::Core {
/// Content types of uploads and downloads.
struct ContentType {
  static constexpr std::string_view Bundle = "application/x-gzip";
  static constexpr std::string_view Texture = "image/jpeg";
  static constexpr std::string_view Png = "image/png";
  static constexpr std::string_view Text = "text/plain";
  static constexpr std::string_view Json = "application/json";
};
}  // namespace Corvane::Core
