/*
 * Runs the text control against XML tables written to an assets folder of its own, and checks
 * lookups, language changes, failed reloads, fixed labels, the single instance and font swaps. A
 * test writes a table, sets the device language, lets a control start in a stepped frame and then
 * reads its texts or fonts. The instance is shared by the process, so loops that need several
 * controls reset that state and destroy each control before making the next. The font tests build
 * on the same fixture and start their control later, once the scene is filled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/canvas/FontMaterial.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/WorldText.h"
#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/bridges/Bridge.h"
#include "screens/texts/MultiLanguageControl.h"
#include "support/CanvasFixture.h"

namespace {

using engine::SystemLanguage;

// One entry per way the table can hold (or fail to hold) a text.
constexpr const char* fixtureEntries = R"(
    <TextKey name="lap"><EN>Lap</EN><DE>Runde</DE><TR>Tur</TR></TextKey>
    <Note name="lap"><EN>not an entry</EN></Note>
    <TextKey name="englishOnly"><EN>Only English</EN></TextKey>
    <TextKey name="empty"><EN></EN><DE></DE></TextKey>
    <TextKey name="twice"><EN>First</EN><DE>Erste</DE></TextKey>
    <TextKey name="twice"><EN>Second</EN><DE>Zweite</DE></TextKey>
    <TextKey name="loading"><EN>Loading</EN><DE>Lädt</DE></TextKey>
    <TextKey name="bonus"><EN>BONUS</EN><DE>BONUS</DE></TextKey>
    <TextKey name="split"><EN>Hello <b>there</b><![CDATA[ & more]]></EN></TextKey>
)";

// Puts the entries under LangTexts/Texts. With an empty prologue the document begins directly with
// its root element.
std::string Table(const std::string& prologue) {
  return prologue + "<LangTexts>\n  <Texts>" + fixtureEntries + "  </Texts>\n</LangTexts>\n";
}

class TextTableTest : public testing_support::CanvasFixture {
 protected:
  TextTableTest() {
    const std::filesystem::path data = Platform().PersistentDataPath();
    store = std::make_unique<engine::KeyValueStore>(data / "prefs.sqlite");
    // Has to precede the first control, which writes its language to the preferences when it
    // starts.
    engine::PlayerPrefs::SetCurrent(store.get());
    assets = data / "assets";
    std::filesystem::create_directories(assets);
    engine::Resources::SetRoot(assets);
    MultiLanguageControl::ResetForTests();
  }

  void TearDown() override {
    // The base fixture is taken down while preferences and resources are still in place. After
    // that PlayerPrefs lets go of the store before `store.reset()` frees it.
    CanvasFixture::TearDown();
    MultiLanguageControl::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    store.reset();
    engine::Resources::ResetForTests();
  }

  /// Replaces the shipped table with `xml` and drops the cached copy.
  void WriteTable(const std::string& xml) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // cache is dropped. Truncating keeps the tail of a longer earlier table from surviving behind
    // a shorter one.
    std::ofstream(assets / "LangTexts.xml", std::ios::binary | std::ios::trunc) << xml;
    engine::Resources::UnloadUnusedAssets();
  }

  /// A control started in a scene whose device speaks `language`.
  MultiLanguageControl* StartControl(SystemLanguage language = SystemLanguage::English) {
    // Set before the component exists, because the control takes its language from the device when
    // it starts.
    Platform().SetSystemLanguage(language);
    auto* control = engine::GameObject::Create("Texts")->AddComponent<MultiLanguageControl>();
    Step();
    return control;
  }

  std::unique_ptr<engine::KeyValueStore> store;
  std::filesystem::path assets;
};

TEST_F(TextTableTest, ReadsTheCurrentLanguageWithItsFallbacks) {
  struct Case {
    SystemLanguage device;
    const char* key;
    const char* expected;
  };
  // A key without a German text and an unknown key give the same message, while an element that is
  // present but empty gives another. A repeated key yields neither of its texts. "lap" is found
  // once although a Note has the same name, so only TextKey elements count. "split" joins the text
  // around and inside the nested element with the CDATA part.
  const Case cases[] = {
      {SystemLanguage::English, "lap", "Lap"},
      {SystemLanguage::German, "lap", "Runde"},
      {SystemLanguage::Turkish, "lap", "Tur"},
      {SystemLanguage::German, "englishOnly", "englishOnly[DE] No Text defined"},
      {SystemLanguage::German, "absent", "absent[DE] No Text defined"},
      {SystemLanguage::English, "empty", "No Text for empty found"},
      {SystemLanguage::German, "twice", "twice has been found multiple times in the XML allowed only once!"},
      {SystemLanguage::English, "split", "Hello there & more"},
  };
  // The root is the document element whatever stands before it: a declaration, a comment, or nothing.
  for (const char* prologue : {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", "<!-- game texts -->\n", ""}) {
    WriteTable(Table(prologue));
    for (const Case& c : cases) {
      MultiLanguageControl::ResetForTests();
      MultiLanguageControl* control = StartControl(c.device);
      EXPECT_EQ(control->GetText(c.key), c.expected) << c.key << " with prologue '" << prologue << "'";
      // Destroyed at once, with no frame in between, because a control that starts beside a living
      // one removes itself.
      engine::Object::DestroyImmediate(control->GetGameObject());
    }
  }
  // The fallback texts are ordinary answers, so none of them may be logged as an error.
  EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(TextTableTest, OnlyTheCurrentLanguageIsHeldAndEveryLoadIsAnnounced) {
  WriteTable(Table(""));
  int loads = 0;
  // Subscribed before the control starts, so that the first load is counted. Declared after
  // `loads`, it is released before the counter its lambda refers to.
  const auto subscription = MultiLanguageControl::OnLanguageChanged().SubscribeScoped([&] { ++loads; });
  MultiLanguageControl* control = StartControl(SystemLanguage::German);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(control->CurrentLanguage(), Languages::DE);
  EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentLang"), "DE");
  // The key is absent from the held texts, so the "No Text defined" message is made at lookup and
  // not stored.
  EXPECT_FALSE(control->Content().contains("englishOnly"));

  control->ChangeLanguage(Languages::EN);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(control->GetText("lap"), "Lap");
  EXPECT_EQ(control->Content().at("englishOnly"), "Only English");
  EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentLang"), "EN");
}

TEST_F(TextTableTest, AFailedReloadKeepsThePreviousTexts) {
  WriteTable(Table(""));
  MultiLanguageControl* control = StartControl(SystemLanguage::German);
  ASSERT_EQ(control->GetText("lap"), "Runde");

  // In turn: malformed, with TextKey and the root left open; well formed but without Texts; and an
  // empty file. Were the old texts cleared before the new ones are known to be good, the lookup
  // would give "lap[DE] No Text defined" in place of "Runde".
  for (const char* broken : {"<LangTexts><Texts><TextKey name=\"lap\"><EN>Lap</EN></Texts>", "<LangTexts/>", ""}) {
    WriteTable(broken);
    // Cleared each round so that the count of 1 belongs to this failure alone.
    Logs().Clear();
    EXPECT_FALSE(control->CreateContent()) << "'" << broken << "'";
    EXPECT_EQ(control->GetText("lap"), "Runde") << "'" << broken << "'";
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 1u) << "'" << broken << "'";
  }
  std::filesystem::remove(assets / "LangTexts.xml");
  // Without this the cached table could still be served after the file is gone.
  engine::Resources::UnloadUnusedAssets();
  EXPECT_FALSE(control->CreateContent());
  EXPECT_EQ(control->GetText("lap"), "Runde");
}

TEST_F(TextTableTest, FixedLabelsGetTheirKeysTexts) {
  WriteTable(Table(""));
  MultiLanguageControl* control = StartControl(SystemLanguage::German);
  engine::GameObject* canvas = MakeCanvas();
  auto* loading = MakeNode("Loading", canvas)->AddComponent<engine::Text>();
  auto* title = MakeNode("Title", canvas)->AddComponent<engine::Text>();
  auto* underlay = MakeNode("TitleUnderlay", canvas)->AddComponent<engine::Text>();
  auto* lap = MakeNode("Lap", canvas)->AddComponent<engine::Text>();
  control->loadingBonusText = loading;
  control->loadingBonusTitle = title;
  control->loadingBonusTitleUnderlay = underlay;
  control->gamePlayLapText = lap;

  // The control started before its label fields were assigned, so the labels have to be written by
  // an explicit call.
  control->SetStaticLabelTexts();
  // The table holds "Lädt"; the control adds the dots.
  EXPECT_EQ(loading->GetText(), "Lädt...");
  EXPECT_EQ(title->GetText(), "BONUS");
  EXPECT_EQ(underlay->GetText(), "BONUS");
  EXPECT_EQ(lap->GetText(), "Runde");

  control->ChangeLanguage(Languages::EN);
  EXPECT_EQ(lap->GetText(), "Lap") << "a reload rewrites the labels";
}

TEST_F(TextTableTest, ASecondControlRemovesItselfAndTheFirstServesTheBridge) {
  WriteTable(Table(""));
  MultiLanguageControl* first = StartControl();
  engine::GameObject* second = engine::GameObject::Create("MoreTexts");
  // The pointer is not kept, since this control removes its whole game object within the next
  // step.
  second->AddComponent<MultiLanguageControl>();
  Step();
  EXPECT_EQ(MultiLanguageControl::Instance(), first);
  EXPECT_EQ(engine::GameObject::Find("MoreTexts"), nullptr);
  ASSERT_EQ(Bridge<IMultiLanguageControl>::Get(), first);
  EXPECT_EQ(Bridge<IMultiLanguageControl>::Get()->GetText("lap"), "Lap");

  engine::Object::DestroyImmediate(first->GetGameObject());
  EXPECT_EQ(MultiLanguageControl::Instance(), nullptr);
  EXPECT_EQ(Bridge<IMultiLanguageControl>::Get(), nullptr);
}

// Fonts: an EN and an RU record whose looks are told apart by name, and texts that start with the EN looks.
class LanguageFontTest : public TextTableTest {
 protected:
  // Builds one font record with a new object for each look, named by prefix and role, such as
  // "RuTitle". The tests compare shared pointers, so the same role in two records never counts as
  // equal.
  static TextMeshProFont Record(Languages language, const std::string& prefix) {
    TextMeshProFont font;
    font.languageType = language;
    font.fontAsset = std::make_shared<engine::FontAsset>(prefix + "Font", "");
    auto look = [&](const std::string& role) { return std::make_shared<engine::FontMaterial>(prefix + role, nullptr); };
    font.defaultFontMaterial = look("Default");
    font.blackOutlineFontMaterial = look("BlackOutline");
    font.titleFontMaterial = look("Title");
    font.titleUnderlayFontMaterial = look("TitleUnderlay");
    font.titleUnderlayBlackFontMaterial = look("TitleUnderlayBlack");
    font.titleUnderlayBlueFontMaterial = look("TitleUnderlayBlue");
    font.transparentOutline = look("TransparentOutline");
    return font;
  }

  /// A control for `language` with the two records, not yet started.
  MultiLanguageControl* MakeControl(SystemLanguage language) {
    Platform().SetSystemLanguage(language);
    engine::GameObject* object = engine::GameObject::Create("Texts");
    // Inactive before the component is added, so that the control does not start until its fonts
    // are assigned and the test has built its scene.
    object->SetActive(false);
    auto* control = object->AddComponent<MultiLanguageControl>();
    // The order matters, as tests index the list: 0 is EN, 1 is RU and 4 is JA. PT and TR have no
    // record on purpose.
    control->allFonts = {Record(Languages::EN, "En"), Record(Languages::RU, "Ru"), Record(Languages::ZH, "Zh"),
                         Record(Languages::KO, "Ko"), Record(Languages::JA, "Ja")};
    return control;
  }
};

TEST_F(LanguageFontTest, EachLanguageTakesItsFontRecord) {
  WriteTable(Table(""));
  struct Case {
    SystemLanguage device;
    Languages language;
    Languages font;
  };
  // Portuguese and Turkish keep their own language but borrow the EN record. Ukrainian and Unknown
  // fall back to English for both, and the two Chinese variants share ZH.
  const Case cases[] = {
      {SystemLanguage::English, Languages::EN, Languages::EN},
      {SystemLanguage::Portuguese, Languages::PT, Languages::EN},
      {SystemLanguage::Turkish, Languages::TR, Languages::EN},
      {SystemLanguage::Russian, Languages::RU, Languages::RU},
      {SystemLanguage::ChineseTraditional, Languages::ZH, Languages::ZH},
      {SystemLanguage::ChineseSimplified, Languages::ZH, Languages::ZH},
      {SystemLanguage::Korean, Languages::KO, Languages::KO},
      {SystemLanguage::Japanese, Languages::JA, Languages::JA},
      {SystemLanguage::Ukrainian, Languages::EN, Languages::EN},
      {SystemLanguage::Unknown, Languages::EN, Languages::EN},
  };
  for (const Case& c : cases) {
    MultiLanguageControl::ResetForTests();
    MultiLanguageControl* control = MakeControl(c.device);
    control->GetGameObject()->SetActive(true);
    Step();
    EXPECT_EQ(control->CurrentLanguage(), c.language) << engine::SystemLanguageName(c.device);
    // Stops the test here on null, because the next check dereferences the font.
    ASSERT_NE(control->CurrentFont(), nullptr);
    EXPECT_EQ(control->CurrentFont()->languageType, c.font) << engine::SystemLanguageName(c.device);
    engine::Object::DestroyImmediate(control->GetGameObject());
  }
}

TEST_F(LanguageFontTest, EveryTextOfTheSceneKeepsTheRoleOfItsLook) {
  WriteTable(Table(""));
  MultiLanguageControl* control = MakeControl(SystemLanguage::Russian);
  // These refer into `allFonts`, so the list must not be replaced or resized while they are in
  // use.
  const TextMeshProFont& en = control->allFonts[0];
  const TextMeshProFont& ru = control->allFonts[1];
  engine::GameObject* canvas = MakeCanvas();
  auto* blue = MakeNode("Blue", canvas)->AddComponent<engine::Text>();
  blue->SetFont(en.fontAsset);
  blue->SetMaterial(en.titleUnderlayBlueFontMaterial);
  engine::GameObject* hidden = MakeNode("Hidden", canvas);
  auto* outline = hidden->AddComponent<engine::Text>();
  // Has a look but no font set; the role is recognised by the material alone.
  outline->SetMaterial(en.transparentOutline);
  hidden->SetActive(false);
  auto* stranger = MakeNode("Stranger", canvas)->AddComponent<engine::Text>();
  stranger->SetMaterial(std::make_shared<engine::FontMaterial>("Stranger", nullptr));
  auto* already = MakeNode("Already", canvas)->AddComponent<engine::Text>();
  already->SetFont(ru.fontAsset);
  // A deliberate mismatch, RU font with an EN look, which shows that the font decides whether a
  // text is skipped: its look stays EN.
  already->SetMaterial(en.titleFontMaterial);
  auto* sign = engine::GameObject::Create("Sign")->AddComponent<engine::WorldText>();
  sign->SetMaterial(en.blackOutlineFontMaterial);

  // Activated only now, so that the font pass at the start meets the texts created above.
  control->GetGameObject()->SetActive(true);
  Step();

  EXPECT_EQ(blue->Font(), ru.fontAsset);
  EXPECT_EQ(blue->Material(), ru.titleUnderlayBlueFontMaterial);
  EXPECT_EQ(outline->Font(), ru.fontAsset) << "inactive texts swap too";
  EXPECT_EQ(outline->Material(), ru.transparentOutline);
  EXPECT_EQ(stranger->Material(), ru.defaultFontMaterial) << "an unknown look becomes the default look";
  EXPECT_EQ(already->Material(), en.titleFontMaterial) << "a text already in the font is left alone";
  EXPECT_EQ(sign->Font(), ru.fontAsset);
  EXPECT_EQ(sign->Material(), ru.blackOutlineFontMaterial);

  // A look of any record maps by its role: the RU title look of a new card becomes the JA title look.
  auto* card = MakeNode("Card", canvas)->AddComponent<engine::Text>();
  card->SetMaterial(ru.titleUnderlayBlackFontMaterial);
  control->SetCurrentLanguage(Languages::JA);
  // Picks the JA record for the language just set and swaps the scene's texts to it. The card goes
  // from RU to JA, so looks are recognised from other records than EN.
  control->UpdateCurrentFont();
  EXPECT_EQ(card->Material(), control->allFonts[4].titleUnderlayBlackFontMaterial);
  auto* fresh = MakeNode("Fresh", canvas)->AddComponent<engine::Text>();
  fresh->SetMaterial(en.titleFontMaterial);
  // Reaches only the listed texts, here one created after the pass over the scene. The null entry
  // must be skipped, and the EN look still maps to its JA counterpart although the current record
  // is JA.
  control->ChangeFontsForSelectedTextsInScene({fresh, nullptr});
  EXPECT_EQ(fresh->Font(), control->allFonts[4].fontAsset);
  EXPECT_EQ(fresh->Material(), control->allFonts[4].titleFontMaterial);
}

}  // namespace
