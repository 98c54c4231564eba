/*
 * Makes and checks the HMAC-SHA256 signature of a postback body. Both directions share Sign: one
 * writes the digest as hex, the other decodes the given hex and compares raw bytes, which is why
 * the case of the digits does not matter.
 */
#include "backend/offers/PostbackSignature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cctype>

namespace backend {
namespace {

using Digest = std::array<unsigned char, 32>;

Digest Sign(const std::string& body, const std::string& secret) {
  Digest digest{};
  unsigned int size = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest.data(), &size);
  return digest;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int lower = std::tolower(static_cast<unsigned char>(c));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace

std::string PostbackSignature(const std::string& body, const std::string& secret) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : Sign(body, secret)) {
    // The high half of the byte goes first: 0xa7 becomes "a7".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xf];
  }
  return hex;
}

bool IsPostbackSigned(const std::string& body, const std::string& signature, const std::string& secret) {
  Digest given{};
  // Exactly 64 characters are required, which also keeps the index 2 * i + 1 below within the
  // text.
  if (secret.empty() || signature.size() != given.size() * 2) return false;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const int high = HexValue(signature[2 * i]);
    const int low = HexValue(signature[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    given[i] = static_cast<unsigned char>(high * 16 + low);
  }
  const Digest expected = Sign(body, secret);
  return CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

}  // namespace backend
