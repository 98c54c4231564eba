#pragma once

#include "core/events/HandlerList.h"
#include "core/localization/LanguageId.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/modules/ModuleAttributes.h"
#include "core/promises/IPromise.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Sprite;
}

namespace Corvane::Core {
class INetworkManager;

/// Texts by key in the chosen language.
class ILocalizationManager : public virtual IModule {
 public:
  static constexpr std::string_view moduleGroup = ModuleGroups::Core;

  using FormatArguments = fmt::dynamic_format_arg_store<fmt::format_context>;

  /// The languages offered to the player, in configured order.
  virtual std::vector<LanguageId> GetAvailableLanguages() = 0;
  virtual LanguageId CurrentLanguage() const = 0;
  /// The key's text in the current language, else in the fallback language, else the key itself (trimmed).
  virtual std::string GetText(std::string_view key) = 0;
  /// The same text with its numbered placeholders ({0}, {1}, ...; doubled braces for literal ones) filled from
  /// `args`; the unformatted text when the placeholders do not fit the arguments.
  virtual std::string GetText(std::string_view key, const FormatArguments& args) = 0;
  /// Raised when a language is set. Subscribing is safe from any thread.
  virtual HandlerList<>& OnLanguageChanged() = 0;
  /// Switches the language and remembers the choice.
  virtual void SetLanguage(LanguageId language) = 0;
  /// Downloads the published text sheet through `networkManager`.
  virtual Ref<IPromise<std::string>> Download(INetworkManager* networkManager) = 0;
  /// The configured icon of a language, or null.
  virtual std::shared_ptr<const engine::Sprite> GetLanguageIcon(LanguageId language) = 0;

  /// GetText with arguments given as values: `GetText("score", 5)`.
  template <class First, class... Rest>
  std::string GetText(std::string_view key, const First& first, const Rest&... rest) {
    FormatArguments args;
    args.push_back(first);
    (args.push_back(rest), ...);
    return GetText(key, static_cast<const FormatArguments&>(args));
  }
};
}  // namespace Corvane::Core
