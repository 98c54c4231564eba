#include "engine/json/JsonUtility.h"

namespace engine {

Json JsonUtility::Parse(std::string_view text) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& error) {
    throw JsonError(error.what(), "");
  }
}

}  // namespace engine
