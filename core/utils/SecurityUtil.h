#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Core {
/// The secret inputs of SecurityUtil. They are settings, shared with the web service that decrypts the player
/// link, never written into code or logs.
struct SecuritySettings {
  /// 16 characters; its UTF-8 bytes feed the key derivation.
  std::string passPhrase;
  /// 13 bytes.
  std::vector<std::uint8_t> salt;

  /// The settings from LEAPRUN_LINK_PASSPHRASE and LEAPRUN_LINK_SALT (hexadecimal) when both are set, else
  /// from the SecurityConfig asset; none when neither is there. Throws std::invalid_argument for a salt that is
  /// not hexadecimal (the message never holds the values). Main thread (it may load an asset).
  static std::optional<SecuritySettings> Load();

  /// The bytes of a text of hexadecimal digits; std::invalid_argument for anything else.
  static std::vector<std::uint8_t> ParseHex(std::string_view hex);
};

/// Text encryption for links (AES-256-CBC, PKCS#7 padding, key and vector from PBKDF2-HMAC-SHA1 with 1000
/// iterations over the pass phrase and salt) and a salted MD5 digest. The same text always gives the same
/// cipher text. Without Configure, the first Encrypt or Decrypt configures from SecuritySettings::Load() (on the
/// main thread, as it may load an asset). Thread-safe once configured.
class SecurityUtil {
 public:
  /// Installs the settings and derives the key once. Throws std::invalid_argument for an empty pass phrase or
  /// salt. Any thread; usually once at start-up.
  static void Configure(const SecuritySettings& settings);
  static bool IsConfigured();

  /// UTF-16LE bytes of `clearText` (UTF-8), encrypted, in Base64, with every "+", "/" and "=" written as
  /// "%2B", "%2F" and "%3D". Throws std::logic_error when no settings are configured or found.
  static std::string Encrypt(std::string_view clearText);

  /// The reverse of Encrypt: URL-decodes, repairs "+" signs decoded to spaces, decodes Base64, decrypts and
  /// reads the UTF-16LE bytes as text (returned as UTF-8). Throws std::invalid_argument for text that is not
  /// Base64 and std::runtime_error when decryption fails (wrong key, damaged data, bad padding).
  static std::string Decrypt(std::string_view cipherText);

  /// The MD5 digest of the UTF-8 bytes of `input` followed by `key`, as 32 lower-case hexadecimal digits.
  static std::string EncryptMD5(std::string_view input, std::string_view key);

  /// Forgets the settings and wipes the derived key. Tests only.
  static void ResetForTests();
};
}  // namespace Corvane::Core
