/*
 * Turns text into URL-ready cipher text and back, using one derived key and vector that the
 * process shares behind a mutex. Configure derives and installs them; Encrypt and Decrypt fetch a
 * private copy through CurrentKey, which loads the settings on first use, then run the cipher
 * outside the lock and wipe the copy. Decrypt undoes Encrypt's steps in reverse order, so a change
 * to one needs its mirror in the other. EncryptMD5 touches none of this state.
 */
#include "core/utils/SecurityUtil.h"

#include "core/utils/SecurityConfig.h"
#include "core/utils/TextEncoding.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Corvane::Core {
namespace {
constexpr int kIterations = 1000;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kVectorSize = 16;

// One derivation fills all 48 bytes: 0 to 31 are the key and 32 to 47 the vector.
struct KeyMaterial {
  std::array<unsigned char, kKeySize + kVectorSize> bytes{};
  bool ready = false;

  const unsigned char* Key() const { return bytes.data(); }
  const unsigned char* Vector() const { return bytes.data() + kKeySize; }
  void Wipe() {
    // OPENSSL_cleanse is not optimised away, as a memset on an object about to die could be.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    ready = false;
  }
};

std::mutex keyLock;
KeyMaterial keyMaterial;

bool KeyReady() {
  std::lock_guard guard(keyLock);
  return keyMaterial.ready;
}

// The load runs without the lock because Configure takes the same non-recursive mutex. Two first
// callers may therefore both derive, and the later result replaces the earlier. Readiness is
// tested again under the lock, since loading may have found nothing. The caller owns the returned
// copy and wipes it.
KeyMaterial CurrentKey() {
  if (!KeyReady()) {
    if (auto settings = SecuritySettings::Load()) SecurityUtil::Configure(*settings);
  }
  std::lock_guard guard(keyLock);
  if (!keyMaterial.ready)
    throw std::logic_error(
        "SecurityUtil has no pass phrase and salt: set them in the SecurityConfig asset "
        "or the environment");
  return keyMaterial;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Runs AES-256-CBC with PKCS#7 padding one way or the other; returns false when OpenSSL refuses (for
// decryption: a wrong key, damaged data or bad padding).
bool RunCipher(bool encrypt, const KeyMaterial& key, const std::string& input, std::string& output) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return false;
  const int direction = encrypt ? 1 : 0;
  if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.Key(), key.Vector(), direction) != 1)
    return false;
  // Padding adds 1 to 16 bytes, so one extra block is enough room: 32 bytes of input become 48.
  output.resize(input.size() + kVectorSize);
  int written = 0;
  int finalWritten = 0;
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1)
    return false;
  // Encrypting writes the padded last block here; decrypting checks and strips the padding. Either
  // way the output continues behind the `written` bytes, and the real length is known only
  // afterwards.
  if (EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) return false;
  output.resize(static_cast<std::size_t>(written + finalWritten));
  return true;
}
}  // namespace

std::optional<SecuritySettings> SecuritySettings::Load() {
  const char* passPhrase = std::getenv("LEAPRUN_LINK_PASSPHRASE");
  const char* salt = std::getenv("LEAPRUN_LINK_SALT");
  // With only one of the two variables set, or one of them empty, both values come from the asset;
  // the sources are not mixed.
  if (passPhrase != nullptr && salt != nullptr && *passPhrase != '\0' && *salt != '\0')
    return SecuritySettings{passPhrase, ParseHex(salt)};
  if (engine::TypeRegistry::CurrentOrNull() == nullptr) return std::nullopt;
  std::shared_ptr<SecurityConfig> config = engine::Resources::Load<SecurityConfig>(SecurityConfig::resourcePath);
  if (!config || config->passPhrase.empty() || config->salt.empty()) return std::nullopt;
  return SecuritySettings{config->passPhrase, ParseHex(config->salt)};
}

std::vector<std::uint8_t> SecuritySettings::ParseHex(std::string_view hex) {
  // An even length also keeps `hex[i + 1]` in range below.
  if (hex.size() % 2 != 0) throw std::invalid_argument("The salt setting is not a whole number of hexadecimal bytes");
  std::vector<std::uint8_t> bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) throw std::invalid_argument("The salt setting holds a character that is not hexadecimal");
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

// The new key is derived into a local and installed last, so a failure leaves the previous key in
// use.
void SecurityUtil::Configure(const SecuritySettings& settings) {
  if (settings.passPhrase.empty() || settings.salt.empty())
    throw std::invalid_argument("SecurityUtil needs a pass phrase and a salt");
  KeyMaterial derived;
  if (PKCS5_PBKDF2_HMAC(settings.passPhrase.data(), static_cast<int>(settings.passPhrase.size()), settings.salt.data(),
                        static_cast<int>(settings.salt.size()), kIterations, EVP_sha1(),
                        static_cast<int>(derived.bytes.size()), derived.bytes.data()) != 1) {
    derived.Wipe();
    throw std::runtime_error("The key derivation failed");
  }
  derived.ready = true;
  // Taken only after the slow derivation, so other threads do not wait for it.
  std::lock_guard guard(keyLock);
  keyMaterial = derived;
  derived.Wipe();
}

bool SecurityUtil::IsConfigured() {
  std::lock_guard guard(keyLock);
  return keyMaterial.ready;
}

std::string SecurityUtil::Encrypt(std::string_view clearText) {
  KeyMaterial key = CurrentKey();
  std::string cipher;
  const bool ok = RunCipher(true, key, TextEncoding::Utf8ToUtf16LE(clearText), cipher);
  // Wiped before the result is tested, so the throw below leaves no key copy behind.
  key.Wipe();
  if (!ok) throw std::runtime_error("Encryption failed");
  return TextEncoding::EscapeBase64ForUrl(TextEncoding::ToBase64(cipher));
}

std::string SecurityUtil::Decrypt(std::string_view cipherText) {
  std::string base64 = TextEncoding::UrlDecode(cipherText);
  // If the link was already decoded once, its "+" signs arrive bare and UrlDecode makes them
  // spaces. Base64 has no space, so each one can be turned back without ambiguity.
  for (char& c : base64) {
    if (c == ' ') c = '+';
  }
  // Decoded before the key is fetched, so malformed text throws while no key copy exists.
  const std::string cipher = TextEncoding::FromBase64(base64);
  KeyMaterial key = CurrentKey();
  std::string clear;
  const bool ok = RunCipher(false, key, cipher, clear);
  key.Wipe();
  if (!ok) throw std::runtime_error("Decryption failed: wrong key or damaged data");
  return TextEncoding::Utf16LEToUtf8(clear);
}

std::string SecurityUtil::EncryptMD5(std::string_view input, std::string_view key) {
  std::string message(input);
  message.append(key);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(message.data(), message.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("The MD5 digest failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xA7 is written as "a7".
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0x0F];
  }
  return text;
}

void SecurityUtil::ResetForTests() {
  std::lock_guard guard(keyLock);
  // Clears `ready` too, so the next Encrypt or Decrypt loads the settings again.
  keyMaterial.Wipe();
}
}  // namespace Corvane::Core
