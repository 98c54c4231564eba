#pragma once

#include <string>

/// The record screens' number texts, rounded half away from zero on the second decimal.
class RecordFormat {
 public:
  /// "00.00": at least two integer digits and exactly two decimals (5.5 → "05.50").
  static std::string TwoDigits(float value);
  /// "##.##": at most two decimals, no leading or trailing zeros (12.5 → "12.5", 0.5 → ".5", 0 → "").
  static std::string Optional(float value);
};
