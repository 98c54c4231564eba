/*
 * Holds the identity strings as plain values and the e-mail, name and avatar as promises, so a
 * profile can be passed on before those three have arrived. Readers attach to the promises instead
 * of polling.
 */
#pragma once

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"

#include <memory>
#include <string>

namespace engine {
// The declaration is enough here because only shared pointers to it are named.
class Texture2D;
}

namespace Corvane::Core {
/// A Facebook profile: the access token, the id, and the e-mail, name and avatar as they arrive.
class FacebookProfile {
 public:
  const std::string& AccessToken() const { return accessToken; }
  void SetAccessToken(std::string value) { accessToken = std::move(value); }
  const std::string& Id() const { return id; }
  void SetId(std::string value) { id = std::move(value); }
  const Ref<IPromise<std::string>>& Email() const { return email; }
  // Swaps the promise itself; handlers attached to the earlier one do not move to the new one.
  void SetEmail(Ref<IPromise<std::string>> value) { email = std::move(value); }
  const Ref<IPromise<std::string>>& Name() const { return name; }
  void SetName(Ref<IPromise<std::string>> value) { name = std::move(value); }
  const Ref<IPromise<std::shared_ptr<engine::Texture2D>>>& Avatar() const { return avatar; }
  void SetAvatar(Ref<IPromise<std::shared_ptr<engine::Texture2D>>> value) { avatar = std::move(value); }

 private:
  std::string accessToken;
  std::string id;
  Ref<IPromise<std::string>> email;
  Ref<IPromise<std::string>> name;
  Ref<IPromise<std::shared_ptr<engine::Texture2D>>> avatar;
};
}  // namespace Corvane::Core
