/*
 * Carries a login's outcome as three independent fields: setting one leaves the others as they
 * were, so whoever fills it keeps them consistent. A new object reads as failed, with empty error
 * text and a null profile.
 */
#pragma once

#include "core/interfaces/FacebookProfile.h"

#include <memory>
#include <string>

namespace Corvane::Core {
/// The outcome of a Facebook login.
class FacebookAuthResult {
 public:
  const std::string& Error() const { return error; }
  void SetError(std::string value) { error = std::move(value); }
  bool Success() const { return success; }
  void SetSuccess(bool value) { success = value; }
  const std::shared_ptr<FacebookProfile>& Profile() const { return profile; }
  void SetProfile(std::shared_ptr<FacebookProfile> value) { profile = std::move(value); }

 private:
  std::string error;
  bool success = false;
  std::shared_ptr<FacebookProfile> profile;
};
}  // namespace Corvane::Core
