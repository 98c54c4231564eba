#pragma once

#include <string>

namespace Corvane::Windows {
/// How `PrivacyPolicyWindow` opens.
struct PrivacyPolicyWindowArgs {
  /// The agreement toggle starts on, so accept is usable at once.
  bool acceptedByDefault = false;
  /// The policy text, already localised; it may hold link markup.
  std::string messageBody;
};
}  // namespace Corvane::Windows
