#pragma once

#include <string_view>

namespace engine {
/// True for an absolute http or https address with a host: "scheme://host...", where the scheme is parsed
/// as URL syntax (letter first, case-insensitive) and the whole text holds no white space or control
/// characters. Anything else (other schemes, relative paths, leading blanks or dashes) is refused, so the
/// text is safe to hand to an external opener as one argument.
bool IsWebUrl(std::string_view url);
}  // namespace engine
