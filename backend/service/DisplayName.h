#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend {

/// Display names are 3 to 25 characters of valid UTF-8, without control characters and without white space at
/// either end.
inline constexpr std::size_t kMinDisplayNameLength = 3;
inline constexpr std::size_t kMaxDisplayNameLength = 25;

/// Why `name` is not a valid display name, or nothing when it is.
std::optional<std::string> DisplayNameProblem(std::string_view name);

/// The number of code points of valid UTF-8 text, or nothing when the text is not valid UTF-8.
std::optional<std::size_t> Utf8Length(std::string_view text);

}  // namespace backend
