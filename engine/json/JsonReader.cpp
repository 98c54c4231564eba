#include "engine/json/JsonReader.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/json/JsonError.h"
#include "engine/json/JsonPath.h"
#include "engine/json/JsonQuickReader.h"

namespace engine {

namespace {

/// A character pointer that records how far the parser has read, so that the events the parser reports without a
/// position (an object opening, a key) can still be placed on a line.
class TrackedInput {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedInput() = default;
  TrackedInput(const char* at, const char** readUpTo) : at_(at), readUpTo_(readUpTo) {}

  reference operator*() const { return *at_; }
  TrackedInput& operator++() {
    ++at_;
    *readUpTo_ = at_;
    return *this;
  }
  TrackedInput operator++(int) {
    TrackedInput before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedInput& other) const { return at_ == other.at_; }

 private:
  const char* at_ = nullptr;
  const char** readUpTo_ = nullptr;
};

/// Counts lines forward through a text, so that asking for the line of each event costs linear time in all.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text_(text) {}

  /// The 1-based line of the character at byte `offset`.
  std::size_t LineAt(std::size_t offset) {
    offset = std::min(offset, text_.size());
    if (offset < counted_) {
      counted_ = 0;
      line_ = 1;
    }
    const auto begin = text_.begin() + static_cast<std::ptrdiff_t>(counted_);
    line_ += static_cast<std::size_t>(std::count(begin, text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    counted_ = offset;
    return line_;
  }

 private:
  std::string_view text_;
  std::size_t counted_ = 0;
  std::size_t line_ = 1;
};

/// The parser library's message in the reader's words: "[json.exception.parse_error.101] parse error at line 1,
/// column 5: syntax error ..." becomes "parse error at column 5: syntax error ..." (the line is told apart).
std::string LibraryMessage(const nlohmann::detail::exception& error) {
  const std::string_view text = error.what();
  const auto column = text.find("column ");
  const auto colon = column == std::string_view::npos ? column : text.find(": ", column);
  if (colon != std::string_view::npos) {
    return "parse error at " + std::string(text.substr(column, colon - column)) + ": " +
           std::string(text.substr(colon + 2));
  }
  const auto bracket = text.find("] ");
  return "parse error: " + std::string(bracket == std::string_view::npos ? text : text.substr(bracket + 2));
}

/// The parser's event handler. It keeps the path of the value being read and, depending on how it was made, either
/// builds the tree (refusing what `JsonReader` refuses) or looks for the value at one path.
class Handler {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  /// Builds the tree.
  Handler(std::string_view text, const char** readUpTo) : text_(text), readUpTo_(readUpTo), lines_(text) {}
  /// Only looks for `target`, building nothing.
  Handler(std::string_view text, const char** readUpTo, std::string_view target)
      : text_(text), readUpTo_(readUpTo), lines_(text), locating_(true), target_(target) {}

  bool null() { return Scalar(nullptr); }
  bool boolean(bool value) { return Scalar(value); }
  bool number_integer(number_integer_t value) { return Scalar(value); }
  bool number_unsigned(number_unsigned_t value) { return Scalar(value); }
  bool number_float(number_float_t value, const string_t& /*text*/) { return Scalar(value); }
  bool string(string_t& value) { return Scalar(std::move(value)); }
  bool binary(binary_t& value) { return Scalar(Json::binary(std::move(value))); }
  bool start_object(std::size_t /*size*/) { return Open(false); }
  bool start_array(std::size_t /*size*/) { return Open(true); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(string_t& name) {
    if (!locating_ && IsWrittenTwice(name)) {
      Fail("member '" + name + "' is written twice", CurrentLine());
      return false;
    }
    path_.PushMember(name);
    if (!locating_) {
      // Not written before (checked above): the member goes at the end, without searching for it again.
      auto& members = open_.back().value->get_ref<Json::object_t&>();
      nextSlot_ = &members.emplace_back(std::move(name), nullptr).second;
    }
    return true;
  }

  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& error) {
    // The library reports a number beyond a double's range as out_of_range, everything else as a parse error.
    const bool overflow = dynamic_cast<const nlohmann::detail::out_of_range*>(&error) != nullptr;
    if (overflow && InArray()) path_.PushIndex(open_.back().count);
    // `position` counts the characters read: the offending one is the last of them.
    Fail(overflow ? "the number " + lastToken + " is out of range" : LibraryMessage(error),
         lines_.LineAt(position == 0 ? 0 : position - 1));
    return false;
  }

  std::optional<JsonError>& Error() { return error_; }
  Json TakeRoot() { return std::move(root_); }
  std::size_t FoundLine() const { return foundLine_; }

 private:
  struct OpenValue {
    Json* value = nullptr;
    bool isArray = false;
    std::size_t count = 0;
    /// The member names of a large object, filled once it grows past `searchedInPlace`.
    std::unordered_set<std::string> names;
  };
  /// Objects this small are searched for a name in place.
  static constexpr std::size_t searchedInPlace = 16;

  bool InArray() const { return !open_.empty() && open_.back().isArray; }

  /// The line of the character the parser read last.
  std::size_t CurrentLine() {
    const auto read = static_cast<std::size_t>(*readUpTo_ - text_.data());
    return lines_.LineAt(read == 0 ? 0 : read - 1);
  }

  void Fail(const std::string& message, std::size_t line) {
    error_.emplace(JsonPath::Where(path_.Text()) + ": " + message, path_.Text(), line);
  }

  bool IsWrittenTwice(const std::string& name) {
    OpenValue& object = open_.back();
    if (object.value->size() < searchedInPlace) return object.value->contains(name);
    if (object.names.empty()) {
      for (const auto& member : object.value->items()) object.names.insert(member.key());
    }
    return !object.names.insert(name).second;
  }

  /// A value starts: it gets its index in an array, and a search may end at it.
  bool Begin() {
    if (InArray()) path_.PushIndex(open_.back().count++);
    if (!locating_) return true;
    const std::string& here = path_.Text();
    if (!target_.starts_with(here)) return true;
    const bool whole = here.size() == target_.size();
    if (!whole && !here.empty() && target_[here.size()] != '.' && target_[here.size()] != '[') return true;
    foundLine_ = CurrentLine();
    return !whole;
  }
  /// A value ends: its member name or index goes.
  void End() {
    if (!open_.empty()) path_.Pop();
  }

  Json* Slot() {
    if (open_.empty()) return &root_;
    Json& parent = *open_.back().value;
    if (!parent.is_array()) return nextSlot_;
    parent.push_back(nullptr);
    return &parent.back();
  }

  bool Scalar(Json&& value) {
    if (!Begin()) return false;
    if (!locating_) *Slot() = std::move(value);
    End();
    return true;
  }

  bool Open(bool isArray) {
    if (!Begin()) return false;
    if (open_.size() >= JsonReader::maxDepth) {
      Fail("nested deeper than " + std::to_string(JsonReader::maxDepth), CurrentLine());
      return false;
    }
    OpenValue opened;
    opened.isArray = isArray;
    if (!locating_) {
      opened.value = Slot();
      *opened.value = isArray ? Json::array() : Json::object();
    }
    open_.push_back(std::move(opened));
    return true;
  }

  bool Close() {
    open_.pop_back();
    End();
    return true;
  }

  std::string_view text_;
  const char** readUpTo_;
  LineCounter lines_;
  bool locating_ = false;
  std::string_view target_;
  std::size_t foundLine_ = 0;
  JsonPath path_;
  std::vector<OpenValue> open_;
  Json* nextSlot_ = nullptr;
  Json root_;
  std::optional<JsonError> error_;
};

/// Runs the parser over the whole text with `handler`; false when the handler or the parser stopped it.
bool Run(std::string_view text, const char*& readUpTo, Handler& handler) {
  readUpTo = text.data();
  const TrackedInput first(text.data(), &readUpTo);
  const TrackedInput last(text.data() + text.size(), &readUpTo);
  return Json::sax_parse(first, last, &handler);
}

}  // namespace

Json JsonReader::Parse(std::string_view text) {
  if (std::optional<Json> tree = JsonQuickReader::Read(text)) return std::move(*tree);
  const char* readUpTo = nullptr;
  Handler handler(text, &readUpTo);
  if (!Run(text, readUpTo, handler)) {
    if (handler.Error()) throw *handler.Error();
    throw JsonError("JSON root: the text does not parse", "");
  }
  return handler.TakeRoot();
}

std::size_t JsonReader::LineOf(std::string_view text, std::string_view fieldPath) {
  const char* readUpTo = nullptr;
  Handler handler(text, &readUpTo, fieldPath);
  Run(text, readUpTo, handler);
  return handler.FoundLine();
}

}  // namespace engine
