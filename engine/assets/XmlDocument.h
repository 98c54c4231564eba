#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include <pugixml.hpp>

#include "engine/assets/Asset.h"

namespace engine {

/// A parsed XML file (pugixml). Read it through `Root()`: `Root().child("TextKey").attribute("name")`.
class XmlDocument : public Asset {
 public:
  /// How many elements may enclose one another.
  static constexpr std::size_t maxDepth = 256;

  /// Parses `text`; throws AssetError naming `sourceName`, the line and the byte offset when it is not well-formed
  /// XML, and the line of the first element nested deeper than `maxDepth`.
  static std::shared_ptr<XmlDocument> Parse(std::string_view text, std::string_view sourceName);

  /// The document node (its children are the top-level elements).
  pugi::xml_node Root() const { return document_; }
  /// The first top-level element.
  pugi::xml_node DocumentElement() const { return document_.document_element(); }

 private:
  pugi::xml_document document_;
};

}  // namespace engine
