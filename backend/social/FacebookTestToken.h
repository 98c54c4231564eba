#pragma once

#include <string>

namespace backend {

/// One Facebook sign-in the server accepts without asking Facebook: the token by its SHA-256 (lower-case hex), so
/// that no setting holds a token in the clear, and the identity it stands for.
struct FacebookTestToken {
  std::string tokenSha256;
  std::string facebookId;
  std::string fullName;
};

}  // namespace backend
