#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace backend {

/// A statement parameter or a result column: NULL, a 64-bit integer or text. Text is bound as data, never spliced
/// into the statement.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;

/// One result row, its columns in the order of the statement's select list.
struct SqlRow {
  std::vector<SqlValue> columns;

  bool IsNull(std::size_t column) const { return std::holds_alternative<std::nullptr_t>(columns.at(column)); }
  /// The column as an integer; NULL reads as 0 and text as its decimal value.
  std::int64_t Int(std::size_t column) const;
  /// The column as text; NULL reads as empty.
  std::string Text(std::size_t column) const;
};

using SqlRows = std::vector<SqlRow>;

}  // namespace backend
