#pragma once

#include "core/events/HandlerList.h"
#include "core/interfaces/ILocalizationManager.h"
#include "core/interfaces/INetworkManager.h"
#include "core/interfaces/ISerializator.h"
#include "core/localization/LocalizationConfig.h"
#include "core/localization/LocalizationSheet.h"
#include "core/memory/LifetimeFlag.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "engine/json/JsonRecord.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Corvane::Core {
/// The default localisation module: texts by key from a sheet of keys by languages, built in as the text resource
/// "localization" and refreshed from a published copy, which is saved as "/localization.csv" in the persistent
/// data folder and read in place of the built-in one from the next start. Remembers the player's language in
/// the local cache ("SelectedLanguage"). Every distinct warning is issued once per run. Main thread only.
class LocalizationManager : public Module, public ILocalizationManager {
 public:
  using DependsOnModules = ModuleList<INetworkManager, ISerializator>;
  using Configurable = LocalizationConfig;
  static constexpr bool defaultModule = true;

  /// The name of the built-in text resource.
  static constexpr std::string_view fileName = "localization";

  /// The stored choice of language.
  struct SelectedLanguage {
    LanguageId language = LanguageId::English;

    ENGINE_RECORD(SelectedLanguage, language)
  };

  LocalizationManager();
  explicit LocalizationManager(const ModuleConfigLink& configLink);
  ~LocalizationManager() override { alive.End(); }

  std::vector<LanguageId> GetAvailableLanguages() override;
  LanguageId CurrentLanguage() const override { return currentLanguage; }
  std::string GetText(std::string_view key) override;
  std::string GetText(std::string_view key, const FormatArguments& args) override;
  using ILocalizationManager::GetText;
  HandlerList<>& OnLanguageChanged() override { return onLanguageChanged.Subscribers(); }
  void SetLanguage(LanguageId language) override;
  Ref<IPromise<std::string>> Download(INetworkManager* networkManager) override;
  std::shared_ptr<const engine::Sprite> GetLanguageIcon(LanguageId language) override;

  /// The downloaded sheet's path: the persistent data folder followed by "/localization.csv".
  static std::string LocalFilePath();

 protected:
  /// Reads the sheet and restores the language, then resolves; the download starts afterwards.
  Ref<Promise<>> GetInitPromise() override;

 private:
  const LocalizationConfig& Config();
  void ParseLocal();
  void ParseRows(const std::vector<std::string>& rows);
  /// Restores the language at start.
  void RestoreLanguage();
  void SetSystemLanguage();
  void DownloadSheet(const std::string& filePath);
  /// The text of the key in one language, or the trimmed key (with a warning) when it has none.
  std::string Lookup(std::string_view key, LanguageId language, bool& found);
  void Warn(const std::string& message);

  std::map<std::string, std::string, std::less<>> warnings;
  LanguageId currentLanguage = LanguageId::English;
  Ref<Promise<>> downloadPromise;
  LocalizationSheet dict;
  EventSource<> onLanguageChanged;
  std::shared_ptr<LocalizationConfig> config;
  LifetimeFlag alive;
};
}  // namespace Corvane::Core
