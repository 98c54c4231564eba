#pragma once

#include <string>

namespace backend {

/// The signature an offer provider sends with a postback: HMAC-SHA256 of the whole body under the shared secret, as
/// 64 lower-case hex digits.
std::string PostbackSignature(const std::string& body, const std::string& secret);

/// True when `signature` (hex, either case) is the body's signature under `secret`. The comparison takes the same
/// time wherever the signatures differ; an empty secret accepts nothing.
bool IsPostbackSigned(const std::string& body, const std::string& signature, const std::string& secret);

}  // namespace backend
