/*
 * Puts failures at a field into words and throws them. Fail describes the offending value with
 * Describe and hands the sentence to FailWith, which puts the field's name from Where in front.
 * The JsonError also receives the full path, so shortening touches only the message.
 */
#include "engine/json/JsonPath.h"

#include "engine/json/JsonError.h"

namespace engine {

namespace {

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: {
      std::string text = value.dump();
      // Lengths are those of the dumped form, quotes and escapes included: 50 bytes become 37 plus
      // three dots.
      if (text.size() > 40) text = text.substr(0, 37) + "...";
      return "the string " + text;
    }
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::binary:
      return "binary data";
    case Json::value_t::discarded:
      return "nothing";
    default:
      return "the number " + value.dump();
  }
}

}  // namespace

void JsonPath::Fail(std::string_view expected, const Json& found) const {
  FailWith("expected " + std::string(expected) + ", found " + Describe(found));
}

void JsonPath::FailWith(std::string_view message) const {
  throw JsonError(Where(text_) + ": " + std::string(message), text_);
}

std::string JsonPath::Where(std::string_view path) {
  if (path.empty()) return "JSON root";
  constexpr std::size_t shownEnd = 48;
  // Up to 96 bytes stay whole; a path of 100 loses its middle 4.
  if (path.size() <= 2 * shownEnd) return "JSON field '" + std::string(path) + "'";
  return "JSON field '" + std::string(path.substr(0, shownEnd)) + "..." +
         std::string(path.substr(path.size() - shownEnd)) + "'";
}

}  // namespace engine
