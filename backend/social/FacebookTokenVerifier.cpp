/*
 * Decides whether a Facebook access token is accepted by hashing it and looking the hash up in a
 * map built once from the configured table. The constructor checks the form of every hash, because
 * one in another form, such as upper case, could never equal what `HashToken` produces.
 */
#include "backend/social/FacebookTokenVerifier.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace backend {

FacebookTokenVerifier::FacebookTokenVerifier(const std::vector<FacebookTestToken>& table) {
  for (const FacebookTestToken& entry : table) {
    const bool hex = entry.tokenSha256.size() == 64 &&
                     std::all_of(entry.tokenSha256.begin(), entry.tokenSha256.end(),
                                 [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    if (!hex) throw std::invalid_argument("a Facebook test token must be given by its SHA-256 in lower-case hex");
    if (entry.facebookId.empty()) throw std::invalid_argument("a Facebook test token needs the id it stands for");
    // Of two entries with the same hash, the later one wins.
    accepted_[entry.tokenSha256] = Identity{entry.facebookId, entry.fullName};
  }
}

std::optional<FacebookTokenVerifier::Identity> FacebookTokenVerifier::Verify(std::string_view accessToken) const {
  // An empty token is refused before it is hashed, whatever the table holds.
  if (accessToken.empty()) return std::nullopt;
  const auto found = accepted_.find(HashToken(accessToken));
  if (found == accepted_.end()) return std::nullopt;
  return found->second;
}

std::string FacebookTokenVerifier::HashToken(std::string_view accessToken) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  // `EVP_Digest` sets this to the digest's real length, 32 bytes for SHA-256, which gives 64
  // digits; the buffer has room for OpenSSL's largest digest.
  unsigned int size = 0;
  if (EVP_Digest(accessToken.data(), accessToken.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    text.push_back(kDigits[digest[i] >> 4]);
    text.push_back(kDigits[digest[i] & 0xf]);
  }
  return text;
}

}  // namespace backend
