#pragma once

#include <string>
#include <string_view>

namespace Corvane::Playfab {
/// How a login id appears in logs: "#" and the first 8 hexadecimal digits of its MD5 digest, enough to tell two
/// ids apart in a log and too little to log in with.
std::string LogSafeId(std::string_view customId);
}  // namespace Corvane::Playfab
