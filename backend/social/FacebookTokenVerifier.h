#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/social/FacebookTestToken.h"

namespace backend {

/// Checks the access token of a Facebook sign-in. This server knows no Facebook: it accepts exactly the tokens of
/// its configured table and refuses every other one. Tokens are only ever hashed, never kept or logged.
class FacebookTokenVerifier {
 public:
  /// Whose sign-in a token is.
  struct Identity {
    std::string facebookId;
    std::string fullName;
  };

  /// Throws std::invalid_argument for an entry without a well-formed hash or without an id.
  explicit FacebookTokenVerifier(const std::vector<FacebookTestToken>& table);

  /// The identity of an accepted token; none for every other token.
  std::optional<Identity> Verify(std::string_view accessToken) const;

  /// The SHA-256 of a token in lower-case hex, the form the table holds.
  static std::string HashToken(std::string_view accessToken);

 private:
  std::unordered_map<std::string, Identity> accepted_;
};

}  // namespace backend
