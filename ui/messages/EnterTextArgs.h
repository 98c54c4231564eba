#pragma once

#include <string>

namespace Corvane::Windows {
/// What `EnterTextWindow` is opened with.
class EnterTextArgs {
 public:
  /// Localisation key of the title.
  std::string titleKey;
  /// The input's character limit.
  int characherLimit = 12;
  /// The shortest text, in UTF-16 code units, that the confirm button accepts.
  int minCharsAmount = 3;
  /// Placed in the input when the window opens.
  std::string originalText;
};
}  // namespace Corvane::Windows
