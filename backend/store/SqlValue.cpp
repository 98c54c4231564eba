/*
 * Reads a result column as the type the caller wants, whichever type the engine delivered.
 */
#include "backend/store/SqlValue.h"

#include <charconv>

namespace backend {

std::int64_t SqlRow::Int(std::size_t column) const {
  // `at` throws `std::out_of_range` for a column the row does not have, so only a NULL reaches the
  // final 0.
  const SqlValue& value = columns.at(column);
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  if (const auto* text = std::get_if<std::string>(&value)) {
    std::int64_t parsed = 0;
    std::from_chars(text->data(), text->data() + text->size(), parsed);
    return parsed;
  }
  return 0;
}

std::string SqlRow::Text(std::size_t column) const {
  const SqlValue& value = columns.at(column);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  return {};
}

}  // namespace backend
