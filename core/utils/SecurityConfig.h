#pragma once

#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"

#include <string>
#include <string_view>

namespace Corvane::Core {
/// The shipped settings of SecurityUtil, the data asset "Configs/SecurityConfig". They must match the web
/// service that decrypts the player link. The environment variables LEAPRUN_LINK_PASSPHRASE and LEAPRUN_LINK_SALT
/// (both set) take their place.
class SecurityConfig : public engine::ScriptableObject {
 public:
  static constexpr std::string_view resourcePath = "Configs/SecurityConfig";

  /// 16 characters.
  std::string passPhrase;
  /// 13 bytes as 26 hexadecimal digits.
  std::string salt;

  ENGINE_RECORD(SecurityConfig, passPhrase, salt)
};
}  // namespace Corvane::Core
