#pragma once

namespace Corvane::Utils {

/// Which members a by-name lookup reaches.
enum class MemberFlags : unsigned {
  None = 0,
  Instance = 1,      ///< members of a value
  Static = 2,        ///< members of the type itself
  DeclaredOnly = 4,  ///< the type's own members, not its bases'
};

constexpr MemberFlags operator|(MemberFlags a, MemberFlags b) {
  return static_cast<MemberFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(MemberFlags flags, MemberFlags flag) {
  return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
}

}  // namespace Corvane::Utils
