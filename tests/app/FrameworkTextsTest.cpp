#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/localization/LocalizationSheet.h"
#include "engine/platform/SystemLanguage.h"

namespace {

const std::filesystem::path sourceDir = LEAPRUN_SOURCE_DIR;

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Every literal key the framework's windows and services ask their localisation module for: the arguments of
/// `GetText` calls and pop-ups shown by key in ui/, services/ and rewards/, and the key fields of the shipped windows
/// and configurations.
std::set<std::string> KeysAskedFor() {
  const std::regex call(R"re((?:GetText\(|PopUpWindow, std::string>\()"([^"]+)")re");
  const std::regex field(R"re("(?:key|localizationKey|titleKey|textKey)":\s*"([^"]+)")re");
  std::set<std::string> keys;
  const auto scan = [&keys](const std::filesystem::path& folder, const std::regex& pattern,
                            const std::set<std::string>& extensions) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file() || !extensions.contains(entry.path().extension().string())) continue;
      const std::string text = FileText(entry.path());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1].str());
    }
  };
  for (const char* layer : {"ui", "services", "rewards"}) scan(sourceDir / layer, call, {".cpp", ".h"});
  for (const char* folder : {"Windows", "Configs"}) scan(sourceDir / "assets" / folder, field, {".json"});
  return keys;
}

}  // namespace

// The framework's windows (consent, pop-ups, advert loading, rate-us) read their texts from the built-in sheet
// "localization"; a key missing there shows as the raw key on screen.
TEST(FrameworkTextsTest, TheBuiltInSheetHasAnEnglishTextForEveryKeyTheWindowsAskFor) {
  const std::string text = FileText(sourceDir / "assets" / "localization.tsv");
  const std::vector<std::string> rows = Corvane::Core::LocalizationSheet::FileLines(text);
  ASSERT_FALSE(rows.empty());

  std::vector<std::string> errors;
  Corvane::Core::LocalizationSheet sheet;
  sheet.Parse(rows, '\t', [&errors](const std::string& message) { errors.push_back(message); });
  EXPECT_TRUE(errors.empty()) << errors.front();

  const std::set<std::string> keys = KeysAskedFor();
  ASSERT_TRUE(keys.contains("generic_error") && keys.contains("privacy_policy_message")) << "the scan finds no keys";
  for (const std::string& key : keys)
    EXPECT_NE(sheet.Find(engine::SystemLanguage::English, key), nullptr) << key << " has no English text";
}
