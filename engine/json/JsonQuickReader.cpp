/*
 * Parses JSON text in one forward pass by recursive descent and gives up with false at the first
 * thing it does not take. ReadValue and the methods it chooses between share one cursor, at_: they
 * start on the first character of their value and, on success, leave the cursor just past it.
 * Failure restores neither the cursor nor the held members nor the output, so a Reader serves a
 * single document and Read drops the partial tree.
 */
#include "engine/json/JsonQuickReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/JsonReader.h"

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool InRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

/// The length of the well-formed UTF-8 sequence of two to four bytes at `at`, or 0 (the table of RFC 3629: no
/// overlong forms, no surrogates, nothing past U+10FFFF).
std::size_t Utf8SequenceAt(const char* at, const char* end) {
  const auto lead = static_cast<unsigned char>(*at);
  std::size_t length = 0;
  // These bounds apply to the second byte only, and four leads narrow them: E0 80 80 fails because
  // 80 is below A0. Later bytes take the full range 80 to BF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (lead == 0xE0) {
    length = 3;
    low = 0xA0;
  } else if (InRange(lead, 0xE1, 0xEC) || InRange(lead, 0xEE, 0xEF)) {
    length = 3;
  } else if (lead == 0xED) {
    length = 3;
    high = 0x9F;
  } else if (lead == 0xF0) {
    length = 4;
    low = 0x90;
  } else if (InRange(lead, 0xF1, 0xF3)) {
    length = 4;
  } else if (lead == 0xF4) {
    length = 4;
    high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the bytes after the lead are read: a sequence cut off by the end of the text
  // gives 0.
  if (static_cast<std::size_t>(end - at) < length) return 0;
  if (!InRange(static_cast<unsigned char>(at[1]), low, high)) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!InRange(static_cast<unsigned char>(at[i]), 0x80, 0xBF)) return 0;
  }
  return length;
}

/// Objects this small are checked for a repeated name pair by pair.
constexpr std::size_t comparedPairwise = 16;

class Reader {
 public:
  // Keeps pointers into the text, which must outlive the reader.
  explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool ReadDocument(Json& root) {
    SkipSpace();
    if (!ReadValue(root, 0)) return false;
    SkipSpace();
    // Anything but white space after the root value makes the whole read fail.
    return at_ == end_;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  /// Reads the value at `at_` into `out`; `depth` counts the arrays and objects around it.
  bool ReadValue(Json& out, std::size_t depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        // The depth passed on counts the container being opened, so a root object has depth 1 and
        // the 257th nested container is refused.
        return ReadObject(out, depth + 1);
      case '[':
        return ReadArray(out, depth + 1);
      case '"': {
        std::string text;
        if (!ReadString(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't':
        return ReadWord("true", out, true);
      case 'f':
        return ReadWord("false", out, false);
      case 'n':
        return ReadWord("null", out, nullptr);
      default:
        return ReadNumber(out);
    }
  }

  template <class T>
  bool ReadWord(std::string_view word, Json& out, T value) {
    // The length test keeps memcmp inside the text. What follows the word is left to the caller:
    // in "truex" it meets the x where it needs a separator, a closing bracket or the end.
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::memcmp(at_, word.data(), word.size()) != 0) {
      return false;
    }
    at_ += word.size();
    out = value;
    return true;
  }

  bool ReadObject(Json& out, std::size_t depth) {
    if (depth > JsonReader::maxDepth) return false;
    ++at_;
    SkipSpace();
    // All open objects share members_ as a stack, and the entries from this index on belong to
    // this object. In {"a":1,"b":{"c":2}} the inner object starts at 1, above "a", because "b" is
    // added only once its value is read. An index is kept because nested reads may reallocate the
    // vector and invalidate iterators.
    const std::size_t first = members_.size();
    if (at_ != end_ && *at_ == '}') {
      ++at_;
      out = Json::object();
      return true;
    }
    while (true) {
      SkipSpace();
      // A name is required after a comma too, so {"a":1,} is refused.
      if (at_ == end_ || *at_ != '"') return false;
      std::string name;
      if (!ReadString(name)) return false;
      SkipSpace();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      SkipSpace();
      Json value;
      if (!ReadValue(value, depth)) return false;
      // Held aside until the object closes: the object's own list then grows once, and its members (whose names are
      // const) are never copied by a growing list.
      members_.emplace_back(std::move(name), std::move(value));
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == '}') break;
      if (*at_ != ',') return false;
      ++at_;
    }
    ++at_;
    const auto begin = members_.begin() + static_cast<std::ptrdiff_t>(first);
    // Has to run before the moves below, which empty the names it compares. The list is then
    // filled in text order without looking names up.
    if (HasRepeatedName(begin, members_.end())) return false;
    out = Json::object();
    auto& list = out.get_ref<Json::object_t&>();
    list.reserve(static_cast<std::size_t>(members_.end() - begin));
    for (auto member = begin; member != members_.end(); ++member) {
      list.emplace_back(std::move(member->first), std::move(member->second));
    }
    // Takes this object's entries off the stack, so the enclosing object finds its own at the end
    // again.
    members_.erase(begin, members_.end());
    return true;
  }

  using Members = std::vector<std::pair<std::string, Json>>;

  bool HasRepeatedName(Members::const_iterator begin, Members::const_iterator end) {
    const auto count = static_cast<std::size_t>(end - begin);
    // Up to 16 members need at most 120 comparisons and no extra storage. Larger objects are
    // sorted, which brings equal names next to each other.
    if (count <= comparedPairwise) {
      for (auto a = begin; a != end; ++a) {
        for (auto b = a + 1; b != end; ++b) {
          if (a->first == b->first) return true;
        }
      }
      return false;
    }
    // The views left from an earlier call may point at names already moved away, so they go before
    // anything reads them. The vector is a member so that its storage is reused.
    names_.clear();
    for (auto member = begin; member != end; ++member) names_.emplace_back(member->first);
    std::sort(names_.begin(), names_.end());
    return std::adjacent_find(names_.begin(), names_.end()) != names_.end();
  }

  bool ReadArray(Json& out, std::size_t depth) {
    if (depth > JsonReader::maxDepth) return false;
    ++at_;
    SkipSpace();
    out = Json::array();
    if (at_ != end_ && *at_ == ']') {
      ++at_;
      return true;
    }
    auto& items = out.get_ref<Json::array_t&>();
    while (true) {
      SkipSpace();
      Json value;
      // For [1,] this call meets the closing bracket, which ReadNumber refuses.
      if (!ReadValue(value, depth)) return false;
      items.push_back(std::move(value));
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == ']') break;
      if (*at_ != ',') return false;
      ++at_;
    }
    ++at_;
    return true;
  }

  /// Reads the string whose opening quote is at `at_`.
  bool ReadString(std::string& out) {
    ++at_;
    const char* plain = at_;
    // Plain ASCII up to the closing quote is copied in one go. The first escape, control character
    // or non-ASCII byte ends this loop, and the slower one below continues from there, appending
    // to what was copied.
    while (at_ != end_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        out.assign(plain, at_);
        ++at_;
        return true;
      }
      if (c == '\\' || c < 0x20 || c >= 0x80) break;
      ++at_;
    }
    out.assign(plain, at_);
    while (at_ != end_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++at_ == end_) return false;
        switch (*at_) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          default:
            return false;  // "\u" escapes go to the library, as does anything unknown
        }
        ++at_;
        continue;
      }
      if (c < 0x80) {
        out += static_cast<char>(c);
        ++at_;
        continue;
      }
      const std::size_t length = Utf8SequenceAt(at_, end_);
      if (length == 0) return false;
      out.append(at_, length);
      at_ += length;
    }
    // The text ended before the closing quote.
    return false;
  }

  /// Reads a number as the library does: an integer without '-' as unsigned, one with '-' as signed, and any other
  /// number, or an integer beyond 64 bits, as a double.
  bool ReadNumber(Json& out) {
    const char* start = at_;
    const bool negative = *at_ == '-';
    if (negative) ++at_;
    if (at_ == end_) return false;
    // A leading zero stands alone: 012 ends after the 0, and the caller then refuses the 1.
    if (*at_ == '0') {
      ++at_;
    } else if (*at_ >= '1' && *at_ <= '9') {
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    } else {
      return false;
    }
    bool integral = true;
    if (at_ != end_ && *at_ == '.') {
      integral = false;
      if (++at_ == end_ || !IsDigit(*at_)) return false;
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      integral = false;
      if (++at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (at_ == end_ || !IsDigit(*at_)) return false;
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    // The digits are passed without their sign. When they do not fit, the same characters are read
    // again below as a double, from the sign on.
    if (integral && ReadInteger(start + (negative ? 1 : 0), negative, out)) return true;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(start, at_, value);
    // from_chars reports a result out of range as an error, so 1e400 is declined here.
    if (error != std::errc() || stop != at_ || !std::isfinite(value)) return false;
    out = value;
    return true;
  }

  /// The digits from `digits` to `at_` as an integer, false when 64 bits cannot hold them.
  bool ReadInteger(const char* digits, bool negative, Json& out) const {
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    for (const char* c = digits; c != at_; ++c) {
      const auto digit = static_cast<std::uint64_t>(*c - '0');
      // Checks that magnitude * 10 + digit fits without computing it. The maximum is
      // 18446744073709551615: after 1844674407370955161 a 5 passes, while a 6 lowers the limit to
      // 1844674407370955160 and fails.
      if (magnitude > (most - digit) / 10) return false;
      magnitude = magnitude * 10 + digit;
    }
    if (!negative) {
      out = static_cast<Json::number_unsigned_t>(magnitude);
      return true;
    }
    constexpr auto lowest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    if (magnitude > lowest) return false;
    // The magnitude 2^63 is valid only with a minus sign and has no positive signed counterpart,
    // so the minimum is assigned directly instead of by negation.
    out = magnitude == lowest ? std::numeric_limits<Json::number_integer_t>::min()
                              : -static_cast<Json::number_integer_t>(magnitude);
    return true;
  }

  const char* at_;
  const char* end_;
  Members members_;
  std::vector<std::string_view> names_;
};

}  // namespace

// The text "null" gives an optional that holds a null value, which is distinct from the empty
// optional of a declined text.
std::optional<Json> JsonQuickReader::Read(std::string_view text) {
  Json root;
  Reader reader(text);
  if (!reader.ReadDocument(root)) return std::nullopt;
  return root;
}

}  // namespace engine
