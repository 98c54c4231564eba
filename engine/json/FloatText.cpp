/*
 * Turns floats into their shortest round-trip decimal text, and into the double nearest to that
 * text.
 */
#include "engine/json/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

std::string FloatText::Shortest(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double FloatText::AsJsonDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = 0.0;
  // Parsing the text instead of casting drops the widening digits: 0.1f becomes "0.1", then the
  // double 0.1.
  std::from_chars(buffer, result.ptr, widened);
  return widened;
}

}  // namespace engine
