/*
 * Makes session tickets and player ids from OpenSSL's secure random generator and hashes tickets
 * with SHA-256, all written out as hex text. Any failure in OpenSSL becomes an exception, so no
 * caller receives a weak or partial value.
 */
#include "backend/service/SessionTickets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace backend {
namespace {

// Writes each byte as two digits, high half first: 0xa7 gives "a7". `digits` must hold 16
// characters and decides the case.
std::string Hex(const unsigned char* bytes, std::size_t size, const char* digits) {
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 0xf]);
  }
  return text;
}

template <std::size_t Size>
std::array<unsigned char, Size> RandomBytes() {
  std::array<unsigned char, Size> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("the secure random generator failed");
  }
  return bytes;
}

}  // namespace

std::string NewSessionTicket() {
  const auto bytes = RandomBytes<32>();
  return Hex(bytes.data(), bytes.size(), "0123456789abcdef");
}

// Hashes the ticket's hex text, not the 32 bytes behind it.
std::string HashSessionTicket(std::string_view ticket) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(ticket.data(), ticket.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return Hex(digest.data(), size, "0123456789abcdef");
}

std::string NewPlayerId() {
  const auto bytes = RandomBytes<8>();
  return Hex(bytes.data(), bytes.size(), "0123456789ABCDEF");
}

}  // namespace backend
