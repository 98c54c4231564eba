/*
 * Checks the shipped text table, fonts and racer names against each other and against the source
 * code. A scan of the sources collects literal text keys, a FreeType reader reports characters a
 * font file cannot draw, and a fixture instantiates the shipped text control over a type registry,
 * asset root and preference store that it installs as the current ones. The tests then switch that
 * one control from language to language and read its content, so what each loop pass checks
 * depends on the switch made at its top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "app/common/GameTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Utf8.h"
#include "screens/texts/MultiLanguageControl.h"
#include "support/EngineFixture.h"

namespace {

// The key scan reads the sources while the test runs, so the source tree has to be present then,
// not only at build time.
const std::filesystem::path sourceDir = LEAPRUN_SOURCE_DIR;

/// Every text key the game's code asks the text table for: the literal keys in the arguments of `GetText`,
/// `PanelText` and `GameText` calls (both keys of a choice between two) and of the text control's fixed labels, in the
/// layers that show texts.
std::set<std::string> KeysUsedInCode() {
  // The argument list may hold no parentheses, so a call with another call inside it is passed
  // over. `GetText(won ? "a" : "b")` matches as a whole, and the literal pass below then takes
  // both a and b from it.
  const std::regex call(R"((?:GetText|PanelText|GameText)\(([^()]*)\))");
  const std::regex literal(R"re("([^"]+)")re");
  // Two spellings of a fixed label share one pattern, each with its own capture group, so a hit
  // fills group 1 or group 2 and leaves the other unmatched.
  const std::regex label(R"re(LABEL\(\s*\w+\s*,\s*"([^"]+)"\)|StaticLabel\{&\w+::\w+,\s*"\w+",\s*"([^"]+)")re");
  std::set<std::string> keys;
  for (const char* layer : {"screens", "race"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceDir / layer)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      std::ifstream file(entry.path());
      const std::string code((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it) {
        // This has to be a named string: the inner iterator keeps positions into it, and a
        // temporary would be gone before the loop body ran.
        const std::string arguments = (*it)[1].str();
        for (auto key = std::sregex_iterator(arguments.begin(), arguments.end(), literal);
             key != std::sregex_iterator(); ++key) {
          keys.insert((*key)[1].str());
        }
      }
      for (auto it = std::sregex_iterator(code.begin(), code.end(), label); it != std::sregex_iterator(); ++it) {
        // Group 0 is the whole match, so the keys begin at group 1. The `matched` test drops the
        // group of the spelling that took no part, which would otherwise add an empty key.
        for (std::size_t group = 1; group < it->size(); ++group) {
          if ((*it)[group].matched) keys.insert((*it)[group].str());
        }
      }
    }
  }
  return keys;
}

/// The characters a font file's first face has no glyph for (line breaks need none).
class FontCoverage {
 public:
  FontCoverage() { FT_Init_FreeType(&library_); }
  ~FontCoverage() {
    // Faces go before the library, because closing the library also frees the faces still open in
    // it. A file that failed to open left a null entry, for which FreeType just returns an error
    // code.
    for (auto& [file, face] : faces_) FT_Done_Face(face);
    FT_Done_FreeType(library_);
  }
  // A copy would hold the same FreeType handles and release them a second time.
  FontCoverage(const FontCoverage&) = delete;
  FontCoverage& operator=(const FontCoverage&) = delete;

  /// The characters of `text` the font lacks, as UTF-8; "(cannot open ...)" when the file is no font.
  std::string Missing(const std::filesystem::path& file, const std::string& text) {
    FT_Face face = Open(file);
    if (face == nullptr) return "(cannot open " + file.string() + ")";
    std::string missing;
    for (char32_t c : engine::Utf8::Decode(text)) {
      // Glyph index 0 is FreeType's answer for a character the font has no glyph for. Control
      // characters below the space are skipped, and a missing character is added once per
      // occurrence: with a Latin-only font, "A\nЖЖ" gives "ЖЖ".
      if (c >= U' ' && FT_Get_Char_Index(face, c) == 0) engine::Utf8::Append(missing, c);
    }
    return missing;
  }

 private:
  FT_Face Open(const std::filesystem::path& file) {
    // The null entry is inserted first and a file is opened only when its path is new. A failed
    // open stays cached as null, so it is reported on each call without being tried again.
    auto [it, added] = faces_.try_emplace(file.string(), nullptr);
    if (added && FT_New_Face(library_, file.c_str(), 0, &it->second) != 0) it->second = nullptr;
    return it->second;
  }

  FT_Library library_ = nullptr;
  std::map<std::string, FT_Face> faces_;
};

// The shipped text table, fonts and names, read through the shipped text control.
class GameTextsTest : public testing_support::EngineFixture {
 protected:
  GameTextsTest() {
    leaprun_app::RegisterGameTypes(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    engine::Resources::SetRoot(sourceDir / "assets");
    store = std::make_unique<engine::KeyValueStore>(std::filesystem::path(Platform().PersistentDataPath()) /
                                                    "prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(store.get());
    MultiLanguageControl::ResetForTests();
    const auto source = engine::Resources::LoadChecked<engine::Template>("Ui/MultiLanguageControl");
    control = engine::Instantiate(*source)->GetComponent<MultiLanguageControl>();
  }
  // The current pointers are cleared in the body, while the registry and store they refer to still
  // exist; those members are destroyed only afterwards.
  ~GameTextsTest() override {
    MultiLanguageControl::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }

  engine::TypeRegistry registry;
  std::unique_ptr<engine::KeyValueStore> store;
  // Belongs to the instantiated object, not to the fixture; null when the shipped template carries
  // no such component.
  MultiLanguageControl* control = nullptr;
};

TEST_F(GameTextsTest, EveryKeyTheCodeUsesHasATextInEveryLanguage) {
  ASSERT_NE(control, nullptr);
  const std::set<std::string> used = KeysUsedInCode();
  // Without this guard an empty scan would let the key loop below pass with nothing checked.
  ASSERT_TRUE(used.contains("passSeasonsTo") && used.contains("worldRecord")) << "the scan finds no keys";
  control->ChangeLanguage(Languages::EN);
  // English sets the expected number of keys. Equal counts alone do not prove equal keys, so the
  // keys found in the code are also looked up one by one.
  const std::size_t englishKeys = control->Content().size();
  for (Languages language : allLanguages) {
    control->ChangeLanguage(language);
    EXPECT_EQ(control->Content().size(), englishKeys) << LanguageName(language) << " lacks keys the table has";
    for (const std::string& key : used) {
      const std::string text = control->GetText(key);
      EXPECT_EQ(text.find("No Text"), std::string::npos) << text;
      EXPECT_EQ(text.find("multiple times"), std::string::npos) << text;
    }
  }
  EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(GameTextsTest, PlaceholdersStandWhereTheScreensFillThemIn) {
  // "*": the lap count, the percentage, the eliminated racer's name; "#": the time.
  const std::map<std::string, std::string> placeholders = {
      {"classicModeTip1", "*"}, {"percentSentence", "*#"}, {"eliminateText", "*"}};
  for (Languages language : allLanguages) {
    control->ChangeLanguage(language);
    for (const auto& [key, marks] : placeholders) {
      const std::string text = control->GetText(key);
      // Each mark is counted separately and has to occur exactly once: "percentSentence" needs one
      // '*' and one '#', so a text with two '*' fails on the first mark.
      for (char mark : marks) {
        EXPECT_EQ(std::count(text.begin(), text.end(), mark), 1)
            << LanguageName(language) << " " << key << " needs one '" << mark << "': " << text;
      }
    }
  }
}

TEST_F(GameTextsTest, EachLanguagesFontDrawsItsTextsAndTheRacersNames) {
  const auto names = engine::Resources::LoadChecked<engine::TextAsset>("Racers/AiNames");
  // One instance serves all languages, so a font file that several of them share is opened once.
  FontCoverage coverage;
  for (Languages language : allLanguages) {
    control->SetCurrentLanguage(language);
    // The font is refreshed after the language is set and before it is read below; otherwise the
    // check could pair one language's texts with another's font.
    control->UpdateCurrentFont();
    const TextMeshProFont* font = control->CurrentFont();
    ASSERT_NE(font, nullptr) << LanguageName(language);
    ASSERT_TRUE(font->fontAsset) << LanguageName(language);
    for (const auto& [key, text] : control->Content()) {
      EXPECT_EQ(coverage.Missing(font->fontAsset->File(), text), "")
          << LanguageName(language) << " " << key << " in " << font->fontAsset->Name();
    }
    // The name list is the same for each language, so each language's font has to draw all of it.
    EXPECT_EQ(coverage.Missing(font->fontAsset->File(), names->Text()), "")
        << "racer names in " << font->fontAsset->Name();
  }
}

}  // namespace
