/*
 * Feeds rows to the sheet parser and looks up texts by language and key. The header row ties each
 * column to a language, and later rows add texts under their trimmed key, where the first text for
 * a key stays even across several Parse calls. Problems go to a callback and do not stop the
 * parsing. The line splitters and the header check are static helpers that prepare or judge raw
 * text before it is parsed.
 */
#include "core/localization/LocalizationSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Corvane::Core;

namespace {
struct Parsed {
  LocalizationSheet sheet;
  std::vector<std::string> errors;
};

// Messages are collected in the order they are raised, so a test can compare the whole list.
Parsed Parse(const std::vector<std::string>& rows, char delimiter = '\t') {
  Parsed parsed;
  parsed.sheet.Parse(rows, delimiter, [&parsed](const std::string& message) { parsed.errors.push_back(message); });
  return parsed;
}

// Find returns null when there is no text; the marker keeps that apart from an empty one.
std::string TextOf(const LocalizationSheet& sheet, LanguageId language, const std::string& key) {
  const std::string* text = sheet.Find(language, key);
  return text ? *text : "<none>";
}

constexpr LanguageId English = LanguageId::English;
constexpr LanguageId French = LanguageId::French;
constexpr LanguageId German = LanguageId::German;
}  // namespace

TEST(LocalizationSheetTest, LookupTable) {
  const Parsed parsed = Parse({
      "Key\tEnglish\tFrench",
      "  play  \tPlay\tJouer",
      "padded\t Hello \t",
      "play\tSecond\tDeuxième",
      "lonely",
      "",
      "braces\tScore: {0}\tScore : {0}",
  });
  struct Case {
    LanguageId language;
    const char* key;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {English, "play", "Play"},       // key cell trimmed
      {French, "play", "Jouer"},       // the first row of a repeated key wins
      {English, "padded", " Hello "},  // texts are not trimmed
      {French, "padded", "<none>"},    // an empty cell gives no text
      {English, "lonely", "<none>"},   // a row of one cell is skipped
      {French, "braces", "Score : {0}"}, {German, "play", "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(parsed.sheet, c.language, c.key), c.expected) << c.key;
  EXPECT_TRUE(parsed.sheet.HasLanguage(French));
  EXPECT_FALSE(parsed.sheet.HasLanguage(German));
  // The repeated key, the row of one cell and the blank row are passed over without a message.
  EXPECT_TRUE(parsed.errors.empty());
}

TEST(LocalizationSheetTest, HeaderCellsNameLanguagesExactlyWithSpacesAroundIgnored) {
  // The bytes C2 A0 are a no-break space in UTF-8; it is trimmed like the plain space, which
  // leaves German.
  const Parsed parsed = Parse({"Key\t\xC2\xA0German \tenglish\tNotes", "hello\tHallo\thello\tsay hi"});
  EXPECT_EQ(TextOf(parsed.sheet, German, "hello"), "Hallo");
  EXPECT_FALSE(parsed.sheet.HasLanguage(English)) << "letter case counts";
  EXPECT_EQ(parsed.errors, (std::vector<std::string>{"Cannot parse language english", "Cannot parse language Notes"}));
}

TEST(LocalizationSheetTest, UnknownColumnsAndCellsPastTheHeaderLogOncePerRowAndAddNothing) {
  // Messages come from the data rows, not from the header. Row a logs Notes, row b ends before
  // that column and logs nothing, and c and d log Notes plus an empty name for their fourth cell.
  // The cells of d are empty and still count.
  const Parsed parsed = Parse({"Key,English,Notes", "a,A,note", "b,B", "c,C,x,extra", "d,D,,"}, ',');
  EXPECT_EQ(parsed.errors, (std::vector<std::string>{
                               "Cannot parse language Notes",
                               "Cannot parse language Notes",
                               "Cannot parse language ",
                               "Cannot parse language Notes",
                               "Cannot parse language ",
                           }));
  // A bad cell does not cost the row its good ones.
  EXPECT_EQ(TextOf(parsed.sheet, English, "c"), "C");
  EXPECT_EQ(TextOf(parsed.sheet, English, "d"), "D");
}

TEST(LocalizationSheetTest, CommaInsideACsvTextShiftsTheCellsAfterIt) {
  // The text is split at every comma, giving greet, Hello, " world" and Bonjour. The French column
  // receives " world", and Bonjour lies past the header, so its column has an empty name.
  const Parsed parsed = Parse({"Key,English,French", "greet,Hello, world,Bonjour"}, ',');
  EXPECT_EQ(TextOf(parsed.sheet, English, "greet"), "Hello");
  EXPECT_EQ(TextOf(parsed.sheet, French, "greet"), " world");
  EXPECT_EQ(parsed.errors, (std::vector<std::string>{"Cannot parse language "}));
}

TEST(LocalizationSheetTest, NoRowsIsAnInvalidSheetAndALaterParseOnlyAddsMissingKeys) {
  // With no rows there is no header to read, so a single error is logged.
  Parsed parsed = Parse({});
  EXPECT_EQ(parsed.errors, (std::vector<std::string>{"Invalid google sheet!"}));

  parsed.sheet.Parse({"Key\tEnglish", "old\tOld text"}, '\t', [](const std::string&) {});
  // The second parse meets old again and keeps its first text, while new is added.
  parsed.sheet.Parse({"Key\tEnglish", "old\tChanged text", "new\tNew text"}, '\t', [](const std::string&) {});
  EXPECT_EQ(TextOf(parsed.sheet, English, "old"), "Old text");
  EXPECT_EQ(TextOf(parsed.sheet, English, "new"), "New text");
}

TEST(LocalizationSheetTest, FileAndResourceLinesSplitDifferently) {
  // File lines lose their carriage returns, and the final line break makes no extra row.
  EXPECT_EQ(LocalizationSheet::FileLines("a\r\nb\nc\r\n"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(LocalizationSheet::FileLines(""), std::vector<std::string>{});
  // Resource text is split at the line feed alone, so the carriage return stays and the final
  // break leaves an empty last row.
  EXPECT_EQ(LocalizationSheet::ResourceLines("a\r\nb\n"), (std::vector<std::string>{"a\r", "b", ""}));

  // From a resource, the carriage return stays in the row's last text (a header cell is trimmed of it).
  const Parsed parsed = Parse(LocalizationSheet::ResourceLines("Key\tEnglish\r\nok\tOK\r\n"));
  EXPECT_EQ(TextOf(parsed.sheet, English, "ok"), "OK\r");
  // The empty last row is skipped without a message.
  EXPECT_TRUE(parsed.errors.empty());
}

TEST(LocalizationSheetTest, HeaderNamesAnyLanguage) {
  // One known language is enough, and the space before it is ignored.
  EXPECT_TRUE(LocalizationSheet::NamesAnyLanguage("Key\tNotes\t English", '\t'));
  EXPECT_FALSE(LocalizationSheet::NamesAnyLanguage("Key\tNotes", '\t'));
  // A web page has no tab in it, so it is a single cell in the key column and names no language.
  EXPECT_FALSE(LocalizationSheet::NamesAnyLanguage("<html><body>Error</body></html>", '\t'));
  EXPECT_FALSE(LocalizationSheet::NamesAnyLanguage("English", '\t')) << "cell 0 heads the keys";
}
