/*
 * Exercises the desktop platform, the fake platform, the language lookups and the static
 * Application front end, partly against real files, environment variables and a child script.
 * Tests that depend on disk or environment state prepare it first, in a throwaway folder or a
 * scoped environment, and only then construct the platform. Results are read back from return
 * values, files left on disk and captured warnings. Application holds one process-wide platform,
 * so the test that installs its own has to take it out again.
 */
#include "engine/diagnostics/LogCapture.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/FakePlatform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace engine {
namespace {
namespace fs = std::filesystem;

// Owns a fresh directory and deletes it with its contents at the end of the scope. Declare it
// before the platforms that use its path, so that it is destroyed after them.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "leaprun-platform-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the trailing X characters, so it needs a writable
    // buffer, and pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  ~TemporaryFolder() {
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// Sets environment variables for one test and restores the previous values.
class ScopedEnvironment {
 public:
  ~ScopedEnvironment() {
    // Undone newest first: if one name was set twice, the later entry holds the first test value,
    // and only the earlier entry holds the original.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before setenv can invalidate the pointer. An empty optional means
    // the variable was unset, which is kept apart from being set to an empty string.
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// A file that cannot be opened reads as an empty string, so callers wait for the file first.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool WaitForFile(const fs::path& path) {
  // The opener runs as a separate process and may finish after OpenURL returns. 500 polls of 10 ms
  // give it about five seconds.
  for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return fs::exists(path);
}

// An opener that records how many arguments it got and the first one, to show that the address
// arrives as one untouched argument and never passes through a shell.
fs::path WriteRecordingOpener(const fs::path& folder) {
  const fs::path script = folder / "opener.sh";
  // The output is written under a temporary name and then renamed, so whoever sees the .out file
  // sees all of it. $0 is the script's own path, which puts both files beside it.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
  // A newly written file is not executable. The temporary stream above has already closed, so the
  // script is complete and no longer open for writing when it is started.
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

TEST(DesktopPlatformTests, OpenUrlPassesTheAddressAsOneArgumentWithoutAShell) {
  TemporaryFolder folder;
  const fs::path opener = WriteRecordingOpener(folder.path);
  DesktopPlatformSettings settings;
  settings.dataDirectory = (folder.path / "data").string();
  settings.urlOpener = opener.string();
  DesktopPlatform platform(settings);

  // Both forms of command substitution would create a file named pwned if a shell saw them. ${IFS}
  // stands in for the space, because an address with a literal space is refused before any opener
  // runs.
  const std::string url = "https://example.com/?q=$(touch${IFS}pwned);x=`touch${IFS}pwned`";
  ASSERT_TRUE(platform.OpenURL(url));
  ASSERT_TRUE(WaitForFile(opener.string() + ".out"));
  EXPECT_EQ(ReadFile(opener.string() + ".out"), "1\n" + url + "\n");
  // A shell could have run in the temporary folder or in the test's working directory, so both are
  // checked.
  EXPECT_FALSE(fs::exists(folder.path / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(DesktopPlatformTests, OpenUrlRefusesEverythingButWebAddressesWithAWarning) {
  TemporaryFolder folder;
  const fs::path opener = WriteRecordingOpener(folder.path);
  DesktopPlatformSettings settings;
  settings.dataDirectory = (folder.path / "data").string();
  settings.urlOpener = opener.string();
  DesktopPlatform platform(settings);
  LogCapture capture;

  // Each of the six refusals logs exactly one warning. Leading spaces are not trimmed away, and
  // text starting with a dash could be taken for an option by the opener.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(document.cookie)", "  https://example.com", "--help",
                          "-https://example.com", "https:evil"})
    EXPECT_FALSE(platform.OpenURL(url)) << url;
  EXPECT_EQ(capture.Count(LogLevel::Warning), 6u);
  EXPECT_FALSE(capture.Contains("passwd")) << "the refused text is not echoed into the log";

  // A valid address still fails when the opener cannot be started, and that adds the seventh
  // warning.
  settings.urlOpener = (folder.path / "no-such-opener").string();
  DesktopPlatform missingOpener(settings);
  EXPECT_FALSE(missingOpener.OpenURL("https://example.com"));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 7u);
  EXPECT_FALSE(fs::exists(opener.string() + ".out"));
}

TEST(DesktopPlatformTests, DeviceIdIsMadeOnceAndKeptInTheDataFolder) {
  TemporaryFolder folder;
  DesktopPlatformSettings settings;
  // Neither folder level exists yet, so the platform has to create the whole chain.
  settings.dataDirectory = (folder.path / "nested" / "data").string();

  std::string first;
  {
    // The first platform is gone before the second is built, so a matching id can only have come
    // from the disk.
    DesktopPlatform platform(settings);
    first = platform.DeviceUniqueIdentifier();
    EXPECT_EQ(platform.DeviceUniqueIdentifier(), first);
  }
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);

  DesktopPlatform second(settings);
  EXPECT_EQ(second.DeviceUniqueIdentifier(), first);

  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(settings.dataDirectory))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"device-id"}) << "no temporary file is left behind";

  // A damaged file is replaced by a fresh id rather than handed out.
  std::ofstream(fs::path(settings.dataDirectory) / "device-id") << "not-an-id";
  // The damaged text is not 32 hex digits. The replacement must be stored too, which the third
  // platform below confirms by reading the same id.
  DesktopPlatform afterDamage(settings);
  const std::string replaced = afterDamage.DeviceUniqueIdentifier();
  EXPECT_EQ(replaced.size(), 32u);
  EXPECT_NE(replaced, first);
  EXPECT_EQ(DesktopPlatform(settings).DeviceUniqueIdentifier(), replaced);

  // A different data folder yields a different id, so the id belongs to the folder and not to the
  // machine.
  TemporaryFolder otherFolder;
  settings.dataDirectory = otherFolder.path.string();
  EXPECT_NE(DesktopPlatform(settings).DeviceUniqueIdentifier(), first);
}

TEST(DesktopPlatformTests, DataFolderComesFromTheEnvironment) {
  TemporaryFolder folder;
  const std::string base = folder.path.string();
  // The rows go from highest to lowest precedence. An explicit folder is used as it stands, while
  // the XDG folder gets a subfolder appended; a relative XDG path is ignored, and the home folder
  // is used instead.
  const struct {
    std::optional<std::string> dataDir;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
  } cases[] = {
      {base + "/explicit", base + "/xdg", base + "/home", base + "/explicit"},
      {std::nullopt, base + "/xdg", base + "/home", base + "/xdg/leaprun"},
      {std::nullopt, std::string("relative/xdg"), base + "/home", base + "/home/.local/share/leaprun"},
      {std::nullopt, std::nullopt, base + "/home", base + "/home/.local/share/leaprun"},
  };
  for (const auto& c : cases) {
    // Created anew for each row, so one row's variables are restored before the next row sets its
    // own.
    ScopedEnvironment environment;
    environment.Set("LEAPRUN_DATA_DIR", c.dataDir);
    environment.Set("XDG_DATA_HOME", c.xdgDataHome);
    environment.Set("HOME", c.home);
    DesktopPlatform platform;
    EXPECT_EQ(platform.PersistentDataPath(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
  }
}

TEST(DesktopPlatformTests, SystemLanguageFollowsTheLocaleEnvironment) {
  // LANGUAGE wins over LC_ALL, which wins over LANG. LANGUAGE may be a list, and the first entry
  // of fr:en gives French. With none of them set the answer is English.
  const struct {
    std::optional<std::string> language;
    std::optional<std::string> lcAll;
    std::optional<std::string> lang;
    SystemLanguage expected;
  } cases[] = {
      {std::string("fr:en"), std::nullopt, std::string("de_DE.UTF-8"), SystemLanguage::French},
      {std::nullopt, std::string("ru_RU.UTF-8"), std::string("de_DE.UTF-8"), SystemLanguage::Russian},
      {std::nullopt, std::nullopt, std::string("pt_BR.UTF-8"), SystemLanguage::Portuguese},
      {std::nullopt, std::nullopt, std::string("zh_TW.UTF-8"), SystemLanguage::ChineseTraditional},
      {std::nullopt, std::nullopt, std::string("C.UTF-8"), SystemLanguage::English},
      {std::nullopt, std::nullopt, std::nullopt, SystemLanguage::English},
  };
  for (const auto& c : cases) {
    ScopedEnvironment environment;
    environment.Set("LANGUAGE", c.language);
    environment.Set("LC_ALL", c.lcAll);
    // Cleared in every row so that a value inherited from the machine running the tests cannot
    // influence the result.
    environment.Set("LC_MESSAGES", std::nullopt);
    environment.Set("LANG", c.lang);
    EXPECT_EQ(DesktopPlatform().SystemLanguage(), c.expected) << c.lang.value_or("(no LANG)");
  }
}

TEST(SystemLanguageTests, NamesNumbersAndLocales) {
  // These numbers are pinned, so inserting or reordering enumerators fails here.
  EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
  EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
  // Two languages sharing a name would fail this round trip, since a name can lead back to only
  // one of them.
  for (int i = 0; i < systemLanguageCount; ++i) {
    const auto language = static_cast<SystemLanguage>(i);
    EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language) << i;
  }
  EXPECT_EQ(SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
  // Names must match exactly, including case and spaces; a miss is nullopt, not Unknown.
  EXPECT_EQ(SystemLanguageFromName("english"), std::nullopt);
  EXPECT_EQ(SystemLanguageFromName(" English"), std::nullopt);

  // Codeset and modifier suffixes do not matter, and both underscore and hyphen separate the
  // parts. Chinese alone depends here on region or script: zh_CN is simplified, zh-Hant-HK
  // traditional, bare zh neither. An empty locale is Unknown, although a desktop platform without
  // locale variables answers English.
  const struct {
    const char* locale;
    SystemLanguage expected;
  } locales[] = {
      {"tr_TR.UTF-8", SystemLanguage::Turkish},
      {"ja_JP", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},
      {"es-419", SystemLanguage::Spanish},
      {"it_IT@euro", SystemLanguage::Italian},
      {"zh_CN.GB2312", SystemLanguage::ChineseSimplified},
      {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"nb_NO", SystemLanguage::Norwegian},
      {"POSIX", SystemLanguage::English},
      {"xx_YY", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
  };
  for (const auto& c : locales) EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected) << c.locale;
}

/// A system clipboard that keeps what it is given.
class RecordingClipboard final : public Clipboard {
 public:
  void SetText(std::string_view value) override { text = value; }
  std::string Text() override { return text; }
  // Public so that a test can change it directly, as another program copying text would.
  std::string text;
};

TEST(FakePlatformTests, RecordsWhatTheGameAskedForAndCleansUp) {
  // Declared outside the block so the path outlives the fake and its removal can be checked.
  std::string dataFolder;
  {
    FakePlatform fake;
    LogCapture capture;
    EXPECT_TRUE(fake.OpenURL("https://example.com/store"));
    EXPECT_FALSE(fake.OpenURL("file:///etc/passwd"));
    EXPECT_EQ(fake.OpenedUrls(), std::vector<std::string>{"https://example.com/store"});
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);

    fake.Vibrate();
    // All three kinds of vibration land in one list in call order, so this one is at index 1 and
    // the pattern at index 2.
    fake.VibrateFor(250);
    fake.VibratePattern({0, 100, 50, 100}, -1);
    ASSERT_EQ(fake.Vibrations().size(), 3u);
    EXPECT_EQ(fake.Vibrations()[1].milliseconds, 250);
    EXPECT_EQ(fake.Vibrations()[2].pattern.size(), 4u);

    fake.SetInstalledPackages({"com.example.client"});
    EXPECT_TRUE(fake.IsPackageInstalled("com.example.client"));
    EXPECT_FALSE(fake.IsPackageInstalled("com.other"));

    fake.SetAdvertisingIdAnswer("ad-id", true, "", false);
    std::vector<std::string> answers;
    // The request stays pending until AnswerAdvertisingIdRequests runs it. The callback packs its
    // arguments into one string: id ad-id, tracking true and no error give ad-id+.
    fake.RequestAdvertisingId([&](const std::string& id, bool tracking, const std::string& error) {
      answers.push_back(id + (tracking ? "+" : "-") + error);
    });
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(fake.PendingAdvertisingIdRequests(), 1u);
    fake.AnswerAdvertisingIdRequests();
    EXPECT_EQ(answers, std::vector<std::string>{"ad-id+"});

    RecordingClipboard systemClipboard;
    fake.InstallClipboard(&systemClipboard);
    fake.SetClipboardText("invite code");
    fake.SetClipboardText("");
    // The extra parentheses keep the macro from splitting the braced list at its comma. Copying an
    // empty string counts as an entry of its own.
    EXPECT_EQ(fake.CopiedTexts(), (std::vector<std::string>{"invite code", ""}));
    EXPECT_EQ(systemClipboard.text, "") << "a test's copies never reach the system clipboard";
    EXPECT_EQ(fake.ClipboardText(), "");

    dataFolder = fake.PersistentDataPath();
    EXPECT_TRUE(fs::is_directory(dataFolder));
    // Leaves something in the folder, so the clean-up has to remove a folder that is not empty.
    std::ofstream(fs::path(dataFolder) / "file.txt") << "x";
  }
  EXPECT_FALSE(fs::exists(dataFolder));
}

TEST(DesktopPlatformTests, TheClipboardIsTheInstalledOneElseTheProcesssOwn) {
  DesktopPlatform desktop;
  desktop.SetClipboardText("first");
  EXPECT_EQ(desktop.ClipboardText(), "first") << "kept for the process while no clipboard is installed";

  RecordingClipboard systemClipboard;
  desktop.InstallClipboard(&systemClipboard);
  desktop.SetClipboardText("second");
  EXPECT_EQ(systemClipboard.text, "second");
  systemClipboard.text = "copied elsewhere";
  // The text was changed behind the platform's back, so an answer from a remembered copy would
  // still say second.
  EXPECT_EQ(desktop.ClipboardText(), "copied elsewhere") << "read back from the system clipboard";

  // The platform holds a plain pointer, and systemClipboard is destroyed before desktop. The
  // process's own text is still first, because second went only to the installed clipboard.
  desktop.InstallClipboard(nullptr);
  EXPECT_EQ(desktop.ClipboardText(), "first");
}

TEST(DesktopPlatformTests, TheDataPathIsTheProgramsFolderUnlessSet) {
  // On Linux this link points to the running executable, here the test program itself.
  EXPECT_EQ(DesktopPlatform().DataPath(), fs::read_symlink("/proc/self/exe").parent_path().string());
  DesktopPlatformSettings settings;
  settings.applicationDataPath = "/opt/leaprun/data";
  EXPECT_EQ(DesktopPlatform(settings).DataPath(), "/opt/leaprun/data");
}

TEST(ApplicationTests, ForwardsToTheInstalledPlatform) {
  FakePlatform fake;
  fake.SetSystemLanguage(SystemLanguage::German);
  Application::SetPlatform(&fake);
  EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::German);
  Application::SetTargetFrameRate(90);
  Application::SetSleepTimeout(Platform::NeverSleep);
  Application::Quit();
  EXPECT_EQ(fake.TargetFrameRate(), 90);
  EXPECT_EQ(fake.SleepTimeout(), -1);
  EXPECT_TRUE(fake.IsQuitRequested());
  EXPECT_FALSE(Application::IsEditor());
  // Must happen before fake goes out of scope, or Application would keep a dangling pointer. The
  // checks above do not stop the test on failure, so this line is still reached. The platform that
  // takes over has not seen the quit request.
  Application::SetPlatform(nullptr);
  EXPECT_NE(&Application::GetPlatform(), &fake);
  EXPECT_FALSE(Application::IsQuitRequested());
}
}  // namespace
}  // namespace engine
