#pragma once

#include "engine/canvas/Text.h"

#include <string>
#include <string_view>

namespace Corvane::Windows {
/// Texts of the standard windows, which are localisation keys turned into text when a window starts showing.
class LocalizedTexts {
 public:
  /// The key's text from the running application's localisation module; the key itself without one.
  static std::string Get(std::string_view key);
  /// Sets `label` (when there is one) to the key's text.
  static void Set(engine::Text* label, std::string_view key);
};
}  // namespace Corvane::Windows
