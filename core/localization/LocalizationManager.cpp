/*
 * Serves translated texts by key from a sheet that is parsed into one dictionary. Start-up fills
 * the dictionary from a local sheet, picks the language and resolves the init promise; a download
 * may then replace the stored sheet and parse again. Text lookups try the current language, then
 * the fallback language, and end with the key itself. Settings are fetched on first use and shared
 * by all these steps.
 */
#include "core/localization/LocalizationManager.h"

#include "core/app/IApp.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Application.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Corvane::Core {
namespace {
// Binary mode keeps the line endings as stored. False means the file could not be opened, and
// `text` is then untouched; an empty file gives true with an empty text.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  text = content.str();
  return true;
}

/// Writes the whole text next to `path`, then renames it over `path`: a crash never leaves half a sheet.
void ReplaceFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffer, so a failed write shows in the stream state before the rename
    // can replace the good file.
    file.close();
    if (!file) throw std::runtime_error("Cannot write " + temporary);
  }
  std::filesystem::rename(temporary, path);
}

std::string FirstLine(const std::string& text) {
  const std::vector<std::string> lines = LocalizationSheet::FileLines(text);
  return lines.empty() ? std::string() : lines.front();
}
}  // namespace

LocalizationManager::LocalizationManager() : downloadPromise(Promise<>::Create()) {}

LocalizationManager::LocalizationManager(const ModuleConfigLink& configLink) : LocalizationManager() {
  SetConfig(configLink);
}

const LocalizationConfig& LocalizationManager::Config() {
  if (!config) config = GetModuleConfig<LocalizationConfig>();
  // Without a module config the defaults apply; their sheet address is empty, so nothing is
  // downloaded.
  if (!config) config = std::make_shared<LocalizationConfig>();
  return *config;
}

std::string LocalizationManager::LocalFilePath() {
  return engine::Application::PersistentDataPath() + "/localization.csv";
}

Ref<Promise<>> LocalizationManager::GetInitPromise() {
  // Without a sheet address the texts still come from the local sheet: a build that ships no address would
  // otherwise show every window's keys instead of its texts. Only the download is skipped.
  ParseLocal();
  RestoreLanguage();
  // Resolved before the download starts, so whoever waits for this module never waits for the
  // network. The local texts and the language are already in place.
  downloadPromise->Resolve();
  if (Config().publishedGoogleSheetUrl.empty())
    Warn("Cannot download localization, invalid url");
  else
    DownloadSheet(LocalFilePath());
  return downloadPromise;
}

void LocalizationManager::ParseLocal() {
  std::string text;
  // A sheet saved by an earlier download wins over the one shipped in the resources. The editor
  // skips it, so edits to the shipped sheet show up there.
  if (!engine::Application::IsEditor() && ReadFile(LocalFilePath(), text)) {
    ParseRows(LocalizationSheet::FileLines(text));
    return;
  }
  if (const auto resource = engine::Resources::Load<engine::TextAsset>(fileName)) {
    ParseRows(LocalizationSheet::ResourceLines(resource->Text()));
    return;
  }
  LogError("Cannot parse file from resources! Should be inside Resources/localization.csv");
}

void LocalizationManager::ParseRows(const std::vector<std::string>& rows) {
  dict.Parse(rows, Config().Delimiter(), [this](const std::string& message) { LogError(message); });
}

void LocalizationManager::RestoreLanguage() {
  if (Config().allowEnglishOnly) {
    // Assigned directly: restoring a language neither raises the change event nor stores the
    // choice again.
    currentLanguage = LanguageId::English;
    return;
  }
  ISerializator* serializator = App()->Serializator();
  if (serializator != nullptr && serializator->Exists<SelectedLanguage>()) {
    if (const std::optional<SelectedLanguage> stored = serializator->Deserialize<SelectedLanguage>())
      currentLanguage = stored->language;
    return;
  }
  // Nothing is stored yet, so the choice goes through SetLanguage(), which also stores it for the
  // next start to find.
  SetSystemLanguage();
}

void LocalizationManager::SetSystemLanguage() {
  if (engine::Application::IsEditor())
    SetLanguage(Config().fallbackLanguage);
  else
    SetLanguage(engine::Application::SystemLanguage());
}

void LocalizationManager::SetLanguage(LanguageId language) {
  if (Config().allowEnglishOnly) language = LanguageId::English;
  // Set before the event, so that handlers asking for texts already get the new language. The
  // event is raised even when the language stays the same.
  currentLanguage = language;
  onLanguageChanged.Raise();
  if (ISerializator* serializator = App()->Serializator()) serializator->Serialize(SelectedLanguage{language}, true);
}

void LocalizationManager::DownloadSheet(const std::string& filePath) {
  INetworkManager* network = App()->Net();
  if (network == nullptr) return;
  // The answer can arrive after this manager is destroyed. The callback holds its own copy of the
  // watch and must test it before touching any member.
  const LifetimeFlag::Watch living = alive.Watched();
  Download(network)->Done([this, living, filePath](const std::string& body) {
    if (!living.IsAlive()) return;
    // A page that is no sheet (an error page, a sign-in form) must not replace the one that works.
    if (!LocalizationSheet::NamesAnyLanguage(FirstLine(body), Config().Delimiter())) return;
    try {
      ReplaceFile(filePath, body);
    } catch (const std::exception& error) {
      LogError(error.what());
      // The old sheet and the texts already parsed stay in use.
      return;
    }
    std::string text;
    if (ReadFile(filePath, text)) ParseRows(LocalizationSheet::FileLines(text));
  });
}

Ref<IPromise<std::string>> LocalizationManager::Download(INetworkManager* networkManager) {
  Ref<Promise<std::string>> promise = Promise<std::string>::Create();
  Ref<IPromise<std::string>> request = networkManager->Get(Config().publishedGoogleSheetUrl, 2);
  request->Done([promise](const std::string& body) { promise->Resolve(body); });
  request->Catch([promise](const Error& error) { promise->Reject(error); });
  return promise;
}

std::vector<LanguageId> LocalizationManager::GetAvailableLanguages() {
  std::vector<LanguageId> languages;
  for (const LocalizationConfig::Language& entry : Config().availableLanguages) languages.push_back(entry.language);
  return languages;
}

std::shared_ptr<const engine::Sprite> LocalizationManager::GetLanguageIcon(LanguageId language) {
  for (const LocalizationConfig::Language& entry : Config().availableLanguages) {
    // The first entry for a language wins. The loop takes entries by reference, so the sprite that
    // Value() caches stays in the config's link instead of in a copy.
    if (entry.language == language) return entry.icon.Value();
  }
  return nullptr;
}

std::string LocalizationManager::GetText(std::string_view key) {
  bool found = false;
  std::string text = Lookup(key, currentLanguage, found);
  if (found) return text;
  Warn("Using fallback language for key <b>" + std::string(key) + "</b>!");
  // When this lookup misses too, the result is the trimmed key: " play " comes back as "play".
  return Lookup(key, Config().fallbackLanguage, found);
}

std::string LocalizationManager::GetText(std::string_view key, const FormatArguments& args) {
  const std::string text = GetText(key);
  try {
    // The pattern comes from the sheet, so it can only be checked at run time. "Level {0}" with 5
    // gives "Level 5"; a broken "Level {0" is logged and returned unformatted.
    return fmt::vformat(text, args);
  } catch (const fmt::format_error&) {
    LogError("Invalid format for localization key " + std::string(key) + "!");
    return text;
  }
}

std::string LocalizationManager::Lookup(std::string_view key, LanguageId language, bool& found) {
  const std::string trimmed(LocalizationSheet::Trim(key));
  const std::string name(engine::SystemLanguageName(language));
  // The flag is needed because a miss returns the key, which a real translation may equal.
  found = false;
  if (!dict.HasLanguage(language)) {
    Warn(name + " is not localized!");
    return trimmed;
  }
  if (const std::string* text = dict.Find(language, trimmed)) {
    found = true;
    return *text;
  }
  Warn("Localization key <b>" + trimmed + "</b> for <b>" + name + "</b> is not localized!");
  return trimmed;
}

void LocalizationManager::Warn(const std::string& message) {
  // Texts can be asked for again and again, so each distinct message is logged once. The message
  // itself is the map key; the stored value is unused.
  if (warnings.contains(message)) return;
  warnings.emplace(message, std::string());
  LogWarning(message);
}
}  // namespace Corvane::Core
