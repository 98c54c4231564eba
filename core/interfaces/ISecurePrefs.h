/*
 * Contract for a key-value store of strings, in which saving is a separate call from setting or
 * deleting a value.
 */
#pragma once

#include "core/modules/IModule.h"

#include <string>

namespace Corvane::Core {
/// Encrypted settings (nothing implements it).
class ISecurePrefs : public virtual IModule {
 public:
  virtual std::string GetValue(const std::string& key) = 0;
  virtual void SetValue(const std::string& key, const std::string& value) = 0;
  virtual bool Exists(const std::string& key) = 0;
  virtual void Save() = 0;
  virtual void Delete(const std::string& key) = 0;
};
}  // namespace Corvane::Core
