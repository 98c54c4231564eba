#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

/// A file's bytes as they are: any text file (.txt, .json, .xml, .csv, .bytes and the like).
class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}

  /// The content; for text files UTF-8 (a leading byte-order mark is kept as it is in the file).
  const std::string& Text() const { return bytes_; }
  std::string_view Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace engine
