#pragma once

#include <string>

namespace engine {

/// Text of single-precision values as the engine's JSON writer prints them.
class FloatText {
 public:
  /// The shortest decimal text that reads back as exactly `value` ("0.1" for 0.1f).
  static std::string Shortest(float value);

  /// The double nearest to `Shortest(value)`. A JSON writer that prints doubles in their shortest form prints this
  /// one as `Shortest(value)`, where the plain widened double would print all its extra digits.
  static double AsJsonDouble(float value);
};

}  // namespace engine
