/*
 * Serves text lookups from a map passed in at construction, so tests can choose the strings they
 * expect. Both GetText forms share one lookup, and the second passes its result through fmt. Apart
 * from the handler list, the other members do nothing or return empty values.
 */
#pragma once

#include "core/interfaces/ILocalizationManager.h"
#include "core/modules/ModuleLink.h"
#include "core/promises/IPromise.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <map>
#include <string>
#include <utility>

namespace ui_tests {
/// Texts from a fixed table; keys it lacks come back as themselves. Formatting fills {0}, {1}, ... as the real
/// localisation does.
class FakeLocalization final : public Corvane::Core::ILocalizationManager {
 public:
  explicit FakeLocalization(std::map<std::string, std::string, std::less<>> texts) : texts(std::move(texts)) {}

  // Returns an empty Ref, not a resolved promise, so there is nothing for a caller to wait on.
  Corvane::Core::Ref<Corvane::Core::IPromise<>> Init() override { return {}; }
  void Unload() override {}
  std::vector<Corvane::Core::ModuleLink> GetDependencies() override { return {}; }
  void SetUp(Corvane::Core::IApp*) override {}

  std::vector<Corvane::Core::LanguageId> GetAvailableLanguages() override { return {}; }
  Corvane::Core::LanguageId CurrentLanguage() const override { return {}; }
  std::string GetText(std::string_view key) override {
    // The map's std::less<> comparator lets find take the string_view without building a string
    // first.
    const auto it = texts.find(key);
    return it == texts.end() ? std::string(key) : it->second;
  }
  std::string GetText(std::string_view key, const FormatArguments& args) override {
    // A missing key is itself used as the format string. A placeholder with no matching argument
    // makes fmt throw.
    return fmt::vformat(GetText(key), args);
  }
  Corvane::Core::HandlerList<>& OnLanguageChanged() override { return languageChanged; }
  void SetLanguage(Corvane::Core::LanguageId) override {}
  Corvane::Core::Ref<Corvane::Core::IPromise<std::string>> Download(Corvane::Core::INetworkManager*) override {
    return {};
  }
  std::shared_ptr<const engine::Sprite> GetLanguageIcon(Corvane::Core::LanguageId) override { return nullptr; }

 private:
  std::map<std::string, std::string, std::less<>> texts;
  Corvane::Core::HandlerList<> languageChanged;
};
}  // namespace ui_tests
