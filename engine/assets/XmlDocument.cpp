/*
 * Turns XML text into a shared document tree, refusing text that pugixml cannot parse and trees
 * that are nested too deeply. The text is loaded first and its depth measured afterwards, since
 * the walk needs the finished tree. Both failures become AssetErrors whose line number is counted
 * from a byte offset into the same text.
 */
#include "engine/assets/XmlDocument.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetError.h"

namespace engine {

namespace {

// Lines count from 1: in "a\nb", offset 2 has one newline before it and gives 2. The clamp keeps a
// negative or too large offset inside the text.
std::size_t LineAt(std::string_view text, std::ptrdiff_t offset) {
  const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
  return 1 + static_cast<std::size_t>(std::count(text.begin(), end, '\n'));
}

/// The first element nested deeper than `XmlDocument::maxDepth`, or an empty node. Walks with its own stack.
pugi::xml_node FindTooDeep(const pugi::xml_document& document) {
  std::vector<std::pair<pugi::xml_node, std::size_t>> pending;
  for (pugi::xml_node child : document.children()) pending.emplace_back(child, 1);
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    // Top-level nodes have depth 1, so a node at depth 256 passes and its child at 257 ends the
    // walk.
    if (depth > XmlDocument::maxDepth) return node;
    for (pugi::xml_node child : node.children()) pending.emplace_back(child, depth + 1);
  }
  return {};
}

}  // namespace

std::shared_ptr<XmlDocument> XmlDocument::Parse(std::string_view text, std::string_view sourceName) {
  auto document = std::make_shared<XmlDocument>();
  const pugi::xml_parse_result result =
      document->document_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  const std::string source(sourceName);
  if (!result) {
    throw AssetError(source, "",
                     source + ": line " + std::to_string(LineAt(text, result.offset)) +
                         ": XML does not parse at byte " + std::to_string(result.offset) + " (" + result.description() +
                         ")");
  }
  if (const pugi::xml_node deep = FindTooDeep(document->document_)) {
    throw AssetError(source, "",
                     source + ": line " + std::to_string(LineAt(text, deep.offset_debug())) +
                         ": XML elements nested deeper than " + std::to_string(maxDepth));
  }
  return document;
}

}  // namespace engine
