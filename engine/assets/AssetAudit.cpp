/*
 * Walks the text and image resources and loads each through the kinds of loader that accept it,
 * counting per kind and turning failures into report lines. Two channels feed the errors:
 * exceptions caught per path, and messages a temporary log sink collects while the loaders run.
 * JSON gets a closer look, since its "$type" decides between instantiating a template under an
 * inactive holder and reading a data asset.
 */
#include "engine/assets/AssetAudit.h"

#include <exception>
#include <filesystem>
#include <mutex>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/diagnostics/Log.h"
#include "engine/diagnostics/LogSink.h"

namespace engine {

namespace {

/// Collects the errors logged while it is registered.
class ErrorCollector final : public LogSink {
 public:
  ErrorCollector() { Log::AddSink(this); }
  ~ErrorCollector() override { Log::RemoveSink(this); }
  ErrorCollector(const ErrorCollector&) = delete;
  ErrorCollector& operator=(const ErrorCollector&) = delete;

  void Write(const LogEntry& entry) override {
    if (entry.level != LogLevel::Error && entry.level != LogLevel::Exception) return;
    std::lock_guard lock(mutex_);
    errors_.push_back(entry.message);
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    // Moving the vector out leaves it empty, so a call returns only what was logged since the last
    // one.
    return std::move(errors_);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> errors_;
};

bool IsAnyAsset(const std::filesystem::path& file) { return loaders::IsText(file) || loaders::IsImage(file); }

void CheckJson(const std::string& path, AssetAudit::Report& report, GameObject* holder) {
  // Counted before anything can throw, so a malformed file still shows in jsonFiles, while
  // templates and dataAssets rise only after a successful load.
  ++report.jsonFiles;
  const auto file = Resources::FindFile(path, &loaders::IsJson);
  if (!file) return;
  const AssetSource source{*file, path, file->stem().string()};
  const Json root = source.ReadJson();
  const auto type = root.is_object() ? root.find("$type") : root.end();
  // The added slash keeps a sibling such as "ConfigsOld/A" from counting as inside "Configs".
  const bool inConfigs = path.starts_with(std::string(AssetAudit::configFolder) + "/");
  if (type == root.end()) {
    if (inConfigs) report.errors.push_back(source.Label() + ": a config names its class in \"$type\"");
    return;
  }
  if (type->is_string() && type->get<std::string>() == Template::typeMarker) {
    auto loaded = Resources::LoadChecked<Template>(path);
    GameObject* copy = Instantiate(*loaded, holder->GetTransform());
    Object::DestroyImmediate(copy);
    ++report.templates;
  } else {
    // A "$type" that is not a string lands here too, and LoadData refuses it.
    Resources::LoadChecked<ScriptableObject>(path);
    ++report.dataAssets;
  }
}

}  // namespace

AssetAudit::Report AssetAudit::CheckAll(bool skipUnknownClasses) {
  Report report;
  ErrorCollector logged;
  GameObject* holder = GameObject::Create("[Asset audit]");
  holder->SetActive(false);
  for (const std::string& path : Resources::List("", &IsAnyAsset)) {
    try {
      // The kinds overlap: a good data asset "Configs/BootConfig.json" adds one to jsonFiles,
      // dataAssets and texts. The first throw skips the remaining kinds of this path.
      if (Resources::FindFile(path, &loaders::IsJson)) CheckJson(path, report, holder);
      if (Resources::FindFile(path, &loaders::IsXml)) {
        Resources::LoadChecked<XmlDocument>(path);
        ++report.xmlFiles;
      }
      if (Resources::FindFile(path, &loaders::IsImage)) {
        // Its pixels are decoded now, so that an image that only fails then is logged and counted here.
        Resources::LoadChecked<Texture2D>(path)->Pixels();
        ++report.textures;
      }
      if (Resources::FindFile(path, &loaders::IsText)) {
        Resources::LoadChecked<TextAsset>(path);
        ++report.texts;
      }
    } catch (const AssetError& error) {
      auto& list =
          skipUnknownClasses && error.GetReason() == AssetError::Reason::UnknownClass ? report.skipped : report.errors;
      list.push_back(error.what());
    } catch (const std::exception& error) {
      report.errors.push_back(error.what());
    }
    // Drained after each path, also when a load threw, so a message is tied to the path being
    // checked.
    for (std::string& message : logged.Take()) report.errors.push_back(path + ": logged: " + message);
  }
  Object::DestroyImmediate(holder);
  return report;
}

}  // namespace engine
