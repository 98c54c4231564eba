/*
 * Derives a nine-character mark from a login id for use in logs.
 */
#include "services/login/LogSafeId.h"

#include "core/utils/SecurityUtil.h"

namespace Corvane::Playfab {
std::string LogSafeId(std::string_view customId) {
  return "#" + Core::SecurityUtil::EncryptMD5(customId, "").substr(0, 8);
}
}  // namespace Corvane::Playfab
