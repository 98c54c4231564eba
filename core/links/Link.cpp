/*
 * Answers questions about a link from its path text and derives the other forms of that path. The
 * path itself is not changed here, only the cached hash.
 */
#include "core/links/Link.h"

#include "core/utils/ExtentionMethods.h"

#include <functional>
#include <stdexcept>

namespace Corvane::Core {
bool Link::IsEmpty() const { return Path.empty() || Path == NullPath; }

bool Link::HasValue() const { return Path != NullPath; }

// Path is public, so code that assigns it after the hash was taken must call this, or comparisons
// keep using the old path.
void Link::Reset() { cachedHash = 0; }

std::string Link::ResourcesPath() const { return ExtentionMethods::RemoveExtention(GetPath()); }

std::string Link::GetName() const {
  const std::string path = GetPath();
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string Link::ToString() const {
  std::string text = Path;
  for (char& c : text) {
    if (c == '/' || c == '\\') c = '-';
  }
  return text;
}

std::int32_t Link::GetHashCode() const {
  if (cachedHash == 0) {
    const std::size_t hash = std::hash<std::string>{}(Path);
    // Folds the upper half of a 64-bit hash into the lower: 0x0000000500000003 gives 5 ^ 3 = 6.
    cachedHash = static_cast<std::int32_t>(static_cast<std::uint32_t>(hash ^ (hash >> 32)));
  }
  return cachedHash;
}

bool Link::AreEqual(const Link* a, const Link* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->Equals(*b);
}

std::string Link::AssetToLinkPath(std::string_view assetPath) {
  if (assetPath.size() < 7) throw std::out_of_range("An asset path shorter than its \"Assets/\" prefix");
  return std::string(assetPath.substr(7));
}
}  // namespace Corvane::Core
