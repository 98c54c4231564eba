/*
 * Supplies the configured title id without surrounding blanks, and throws when none is set.
 */
#include "services/login/PlayfabConfig.h"

#include <stdexcept>

namespace Corvane::Playfab {
std::string PlayfabConfig::TitleId() const {
  if (titleId.empty()) {
    throw std::invalid_argument("No Title Id specified. Please, put valid Title Id in Zentavo/Playfab/Settings");
  }
  constexpr const char* blank = " \t\r\n\f\v";
  const std::size_t first = titleId.find_first_not_of(blank);
  // Only blanks gives an empty id, not an exception; " AB " gives "AB".
  if (first == std::string::npos) return {};
  return titleId.substr(first, titleId.find_last_not_of(blank) - first + 1);
}
}  // namespace Corvane::Playfab
