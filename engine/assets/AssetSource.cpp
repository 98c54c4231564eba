/*
 * Reads an asset's file as raw bytes or JSON and words the errors, so that failures name the file
 * and, where it can be found, the line.
 */
#include "engine/assets/AssetSource.h"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetError.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonUtility.h"

namespace engine {

std::string AssetSource::ReadAll() const {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream content;
  // An empty file sets the fail bit on content, not on stream, so it passes the check and reads as
  // an empty string.
  if (stream) content << stream.rdbuf();
  if (!stream || stream.bad()) throw AssetError(Label(), "", Label() + ": cannot be read");
  return content.str();
}

Json AssetSource::ReadJson() const {
  try {
    return JsonReader::Parse(ReadAll());
  } catch (const JsonError& error) {
    throw AssetError(Label(), error.FieldPath(), Label() + ": " + error.what());
  }
}

std::string AssetSource::Describe(const JsonError& error) const {
  if (error.Line() != 0) return Label() + ": " + error.what();
  try {
    return Label() + ": " + JsonUtility::PlacedInText(error, ReadAll()).what();
  } catch (const AssetError&) {
    // The file went away since it was read: the message goes without a line.
  }
  return Label() + ": " + error.what();
}

}  // namespace engine
