#pragma once

#include <any>
#include <string>

namespace Corvane::Analytics {
/// The text of an event parameter's value, as the analytics services receive it.
class AnalyticsValue {
 public:
  /// Texts as they are; bools as "True" / "False"; integers and floating-point numbers in decimal (the shortest
  /// form that reads back the same); an empty value, or one of another type, as "".
  static std::string ToText(const std::any& value);
};
}  // namespace Corvane::Analytics
