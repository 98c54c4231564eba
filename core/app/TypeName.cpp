/*
 * Turns a runtime type identity into readable text. The full name comes from the C++ ABI
 * demangler; the short name is then cut from that text by two scans that track bracket depth, one
 * finding the last top-level segment and one counting its template arguments.
 */
#include "core/app/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Corvane::Core {
std::string QualifiedTypeName(std::type_index type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence `std::free` as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(std::type_index type) {
  const std::string full = QualifiedTypeName(type);
  // Walk the top level only: "::" and template argument lists nested inside "<...>" are not split points.
  std::string_view name = full;
  std::size_t segmentStart = 0;
  int depth = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<')
      ++depth;
    else if (c == '>')
      --depth;
    else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      // For "std::vector<int, std::allocator<int> >" this stops at 5; the inner "::" sits at depth
      // 1 and is passed over.
      segmentStart = i + 2;
      ++i;
    }
  }
  std::string_view segment = name.substr(segmentStart);
  const std::size_t open = segment.find('<');
  if (open == std::string_view::npos) return std::string(segment);

  // Count the top-level template arguments.
  int arguments = 1;
  depth = 0;
  for (std::size_t i = open + 1; i < segment.size(); ++i) {
    const char c = segment[i];
    // Parentheses nest too, so the comma in "void (int, int)" separates no template arguments.
    if (c == '<' || c == '(')
      ++depth;
    else if (c == '>' || c == ')') {
      if (depth == 0) break;
      --depth;
    } else if (c == ',' && depth == 0)
      ++arguments;
  }
  return std::string(segment.substr(0, open)) + "`" + std::to_string(arguments);
}
}  // namespace Corvane::Core
