#pragma once

#include <filesystem>
#include <vector>

#include "backend/social/FacebookTestToken.h"

namespace backend {

/// Reads the server's table of accepted Facebook sign-ins: strict JSON, {"tokens": [{"tokenSha256": hex,
/// "facebookId": text, "fullName": text}, ...]}. Throws `std::runtime_error` naming the file and the entry when it
/// cannot be read or has the wrong shape.
std::vector<FacebookTestToken> ReadFacebookTestTokens(const std::filesystem::path& file);

}  // namespace backend
