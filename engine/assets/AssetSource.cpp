#include "engine/assets/AssetSource.h"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetError.h"
#include "engine/json/JsonUtility.h"

namespace engine {

std::string AssetSource::ReadAll() const {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream content;
  if (stream) content << stream.rdbuf();
  if (!stream || stream.bad()) throw AssetError(Label(), "", Label() + ": cannot be read");
  return content.str();
}

Json AssetSource::ReadJson() const {
  try {
    return JsonUtility::Parse(ReadAll());
  } catch (const JsonError& error) {
    throw AssetError(Label(), "", Label() + ": " + error.what());
  }
}

}  // namespace engine
