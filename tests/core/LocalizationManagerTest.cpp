/*
 * Runs the localization manager inside a test application, with a loopback server in place of the
 * published sheet. Init takes texts from the downloaded local file if there is one and otherwise
 * from the built-in sheet, and picks the stored language before the device language. A download
 * then goes on over later frames: it adds missing keys to the running manager and replaces the
 * local file for the next start. Lookups fall back from the current language to English and then
 * to the key itself. Managers in one test share the application and its stored preferences, so a
 * second one acts as the next start.
 */
#include "core/localization/LocalizationManager.h"

#include "AppFixture.h"
#include "TestModules.h"
#include "core/interfaces/ISerializator.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

using namespace Corvane::Core;
using core_tests::MakeLink;
using core_tests::TestApp;
using engine::LogLevel;

namespace {
// The rows carry the edge cases: a key with spaces and an empty French cell, a text with {0}, and
// one asking for {1} when callers pass a single argument. There is no German column.
const std::string builtInSheet =
    "Key\tEnglish\tFrench\n"
    "play\tPlay\tJouer\n"
    " padded \tPadded\t\n"
    "score\tScore: {0}\tScore : {0}\n"
    "bad\tBroken {1}\tCassé {1}\n";

class LocalizationManagerTest : public core_tests::AppFixture {
 protected:
  LocalizationManagerTest() {
    unloadApp = [] { TestApp::Unload(); };
    WriteAsset("localization.tsv", builtInSheet);
    // The application gives the manager its serializer and its network module.
    factory.links = {MakeLink("CoroutineTimer", "ITimer"), MakeLink("JsonSerializator", "ISerializator"),
                     MakeLink("NetworkManager", "INetworkManager")};
    // The factory links are filled in first, because the application is created from this factory.
    TestApp::Create(nullptr, &logger, &factory, false);
  }

  void WriteConfig(const std::string& fields) {
    // The fields are pasted into an open JSON object, so they have to be empty or begin with a
    // comma.
    WriteAsset("Configs/LocalizationConfig.json",
               R"({"$type": "LocalizationConfig", "enableDebugLog": true)" + fields + "}");
  }

  /// A manager set up with the application, as the application makes it.
  std::shared_ptr<LocalizationManager> NewManager() {
    ModuleConfigLink config;
    config.Path = "Configs/LocalizationConfig";
    auto manager = std::make_shared<LocalizationManager>(config);
    manager->SetUp(App<>::Core());
    // Subscribed before Init, so a change raised during Init is counted. The counter is shared by
    // all managers of a test.
    manager->OnLanguageChanged().Subscribe([this] { ++languageChanges; });
    return manager;
  }

  // Begins with a comma to fit WriteConfig.
  std::string Url(const std::string& path) { return R"(, "publishedGoogleSheetUrl": ")" + server.Url(path) + "\""; }

  static std::string StoredLanguage() {
    // The marker tells a language that was not stored from a stored text.
    return engine::PlayerPrefs::HasKey("SelectedLanguage") ? engine::PlayerPrefs::GetString("SelectedLanguage")
                                                           : "<none>";
  }

  /// Steps frames in real time until `done` holds.
  template <class Done>
  bool StepUntil(Done done, double seconds = 5.0) {
    // The limit is in real time because the reply comes from a real socket, not from the frame
    // clock. On a timeout the result is false, so the caller's assertion fails instead of the test
    // hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  static std::string FileText(const std::string& path) {
    // Binary mode keeps carriage returns, which the download test compares.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  testing_support::LoopbackServer server;
  int languageChanges = 0;
};
}  // namespace

TEST_F(LocalizationManagerTest, WithoutASheetAddressTheBuiltInSheetIsReadAndNothingIsDownloaded) {
  WriteConfig("");
  Platform().SetSystemLanguage(LanguageId::French);
  auto manager = NewManager();
  // The promise is already resolved when Init returns, with no frame stepped.
  EXPECT_EQ(manager->Init()->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(Logged(LogLevel::Warning, "Cannot download localization, invalid url"), 1);
  EXPECT_EQ(manager->CurrentLanguage(), LanguageId::French);
  EXPECT_EQ(StoredLanguage(), R"({"language":14})");
  EXPECT_EQ(manager->GetText("play"), "Jouer");
  // The argument fills {0} in the French text, so 3 gives "Score : 3".
  EXPECT_EQ(manager->GetText("score", 3), "Score : 3");
  // Gives an unwanted download some frames in which to show itself.
  Step(5);
  EXPECT_FALSE(std::filesystem::exists(LocalizationManager::LocalFilePath()));
}

TEST_F(LocalizationManagerTest, WithoutAnyTextEveryKeyComesBackTrimmedWithEachWarningOnce) {
  // The fixture has already written the sheet, so it is removed before Init can read it.
  std::filesystem::remove(assetsRoot / "localization.tsv");
  WriteConfig("");
  auto manager = NewManager();
  EXPECT_EQ(manager->Init()->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(Logged(LogLevel::Error, "Cannot parse file from resources! Should be inside Resources/localization.csv"),
            1);
  EXPECT_EQ(manager->CurrentLanguage(), LanguageId::English);

  // The second round must add no warnings: each is logged once per key. The warning quotes the key
  // as it was passed, with its spaces, though the returned key is trimmed.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(manager->GetText(" play "), "play");
    EXPECT_EQ(manager->GetText("score"), "score");
  }
  EXPECT_EQ(Logged(LogLevel::Warning, "English is not localized!"), 1);
  EXPECT_EQ(Logged(LogLevel::Warning, "Using fallback language for key <b> play </b>!"), 1);
  EXPECT_EQ(Logged(LogLevel::Warning, "Using fallback language for key <b>score</b>!"), 1);
}

TEST_F(LocalizationManagerTest, FirstStartTakesTheDeviceLanguageAndTheNextStartRestoresItQuietly) {
  // The download fails, so the texts come from the built-in sheet.
  server.Serve("/sheet", 404, "");
  WriteConfig(Url("/sheet"));
  Platform().SetSystemLanguage(LanguageId::French);

  auto first = NewManager();
  first->Init();
  EXPECT_EQ(first->CurrentLanguage(), LanguageId::French);
  EXPECT_EQ(languageChanges, 1) << "raised during initialisation";
  EXPECT_EQ(StoredLanguage(), R"({"language":14})");
  EXPECT_EQ(first->GetText("play"), "Jouer");
  EXPECT_EQ(first->GetText("  padded"), "Padded") << "an empty cell falls back; keys are trimmed both ways";

  // German would be picked if the device were asked again; the stored French wins.
  Platform().SetSystemLanguage(LanguageId::German);
  // Clears the change counted for the first manager, so that the second one's silence can be seen.
  languageChanges = 0;
  auto second = NewManager();
  second->Init();
  EXPECT_EQ(second->CurrentLanguage(), LanguageId::French);
  EXPECT_EQ(languageChanges, 0);
}

TEST_F(LocalizationManagerTest, AStoredLanguageTheSheetLacksFallsBackWithWarnings) {
  WriteConfig(Url("/sheet"));
  // Stored before the manager exists, as if left by an earlier run.
  App<>::Core()->Serializator()->Serialize(LocalizationManager::SelectedLanguage{LanguageId::German});
  auto manager = NewManager();
  manager->Init();
  // The choice stays German although the sheet has no such column; the texts come from English.
  EXPECT_EQ(manager->CurrentLanguage(), LanguageId::German);
  EXPECT_EQ(manager->GetText("play"), "Play");
  EXPECT_EQ(manager->GetText("play"), "Play");
  // Without an argument the placeholder is returned as it stands.
  EXPECT_EQ(manager->GetText("score"), "Score: {0}");
  // Logged once for the language, however many lookups miss, and below once for each key.
  EXPECT_EQ(Logged(LogLevel::Warning, "German is not localized!"), 1);
  EXPECT_EQ(Logged(LogLevel::Warning, "Using fallback language for key <b>play</b>!"), 1);
  EXPECT_EQ(Logged(LogLevel::Warning, "Using fallback language for key <b>score</b>!"), 1);
  // English lacks this key too, so the key itself comes back and the warning names the fallback
  // language.
  EXPECT_EQ(manager->GetText("nothing"), "nothing");
  EXPECT_EQ(Logged(LogLevel::Warning, "Localization key <b>nothing</b> for <b>English</b> is not localized!"), 1);
}

TEST_F(LocalizationManagerTest, EnglishOnlyOverridesEveryChoice) {
  WriteConfig(Url("/sheet") + R"(, "allowEnglishOnly": true)");
  App<>::Core()->Serializator()->Serialize(LocalizationManager::SelectedLanguage{LanguageId::French});
  auto manager = NewManager();
  manager->Init();
  EXPECT_EQ(manager->CurrentLanguage(), LanguageId::English);
  // The setting overrides later calls as well as the stored value: French is not taken.
  manager->SetLanguage(LanguageId::French);
  EXPECT_EQ(manager->CurrentLanguage(), LanguageId::English);
  EXPECT_EQ(StoredLanguage(), R"({"language":10})");
  // The single change is the one from Init; the call to SetLanguage raised none.
  EXPECT_EQ(languageChanges, 1);
}

TEST_F(LocalizationManagerTest, NumberedPlaceholdersAreFilledAndABadFormatReturnsTheText) {
  WriteConfig(Url("/sheet"));
  auto manager = NewManager();
  manager->Init();
  manager->SetLanguage(LanguageId::English);
  EXPECT_EQ(manager->GetText("score", 5), "Score: 5");
  // One argument fills {0} only, so {1} cannot be filled and the unformatted text is returned with
  // an error.
  EXPECT_EQ(manager->GetText("bad", 5), "Broken {1}");
  EXPECT_EQ(Logged(LogLevel::Error, "Invalid format for localization key bad!"), 1);
}

TEST_F(LocalizationManagerTest, ADownloadedSheetAddsMissingKeysNowAndReplacesTextsAtTheNextStart) {
  // The sheet changes play, adds fresh and leaves out score, which lets the checks tell the
  // built-in texts from the downloaded ones.
  server.Serve("/sheet", 200, "Key\tEnglish\r\nplay\tStart\r\nfresh\tNew text\r\n");
  WriteConfig(Url("/sheet"));
  auto manager = NewManager();
  manager->Init();
  manager->SetLanguage(LanguageId::English);
  const std::string file = LocalizationManager::LocalFilePath();
  // The file appearing is the sign that the download has been taken in.
  ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(file); }));
  // The bytes are stored as served, line ends included.
  EXPECT_EQ(FileText(file), "Key\tEnglish\r\nplay\tStart\r\nfresh\tNew text\r\n");
  // No temporary file is left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  EXPECT_EQ(manager->GetText("fresh"), "New text");
  EXPECT_EQ(manager->GetText("play"), "Play") << "the first text of a key wins until the next start";

  // This manager reads the downloaded file in place of the built-in sheet and does not merge the
  // two, so score has no text any more.
  auto next = NewManager();
  next->Init();
  EXPECT_EQ(next->GetText("play"), "Start");
  EXPECT_EQ(next->GetText("score"), "score") << "the downloaded file is now the local sheet";
}

TEST_F(LocalizationManagerTest, ADownloadThatIsNoSheetOrFailsLeavesTheFileAlone) {
  const std::string file = LocalizationManager::LocalFilePath();
  // A local file from an earlier run; its text Kept shows which source the manager used.
  std::ofstream(file, std::ios::binary) << "Key\tEnglish\nplay\tKept\n";
  for (const char* path : {"/html", "/missing"}) {
    // This reply succeeds, so it can be turned down only for its content: its first line names no
    // language. The other path fails by its status.
    server.Serve("/html", 200, "<html><body>Sign in</body></html>", "text/html");
    server.Serve("/missing", 404, "");
    WriteConfig(Url(path));
    auto manager = NewManager();
    manager->Init();
    // The count shows that the request arrived, not that the reply was handled, hence the further
    // frames.
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount(path) == 1; }));
    Step(5);
    EXPECT_EQ(FileText(file), "Key\tEnglish\nplay\tKept\n") << path;
    EXPECT_EQ(manager->GetText("play"), "Kept") << path;
    // Clears loaded resources so that the next round reads the rewritten configuration, then sets
    // the root again.
    engine::Resources::ResetForTests();
    engine::Resources::SetRoot(assetsRoot);
  }
}
