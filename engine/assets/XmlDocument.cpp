#include "engine/assets/XmlDocument.h"

#include <string>

#include "engine/assets/AssetError.h"

namespace engine {

std::shared_ptr<XmlDocument> XmlDocument::Parse(std::string_view text, std::string_view sourceName) {
  auto document = std::make_shared<XmlDocument>();
  const pugi::xml_parse_result result =
      document->document_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    throw AssetError(std::string(sourceName), "",
                     std::string(sourceName) + ": XML does not parse at byte " + std::to_string(result.offset) + " (" +
                         result.description() + ")");
  }
  return document;
}

}  // namespace engine
