#pragma once

#include <string>

/// The game's own text table.
class IMultiLanguageControl {
 public:
  virtual ~IMultiLanguageControl() = default;

  /// The text of `key` in the current language; for a missing text, the key + "[" + language + "] No Text defined".
  virtual std::string GetText(const std::string& key) = 0;
};
