/*
 * Checks the audit of an assets folder: what it counts, which files it reports and what it may
 * skip. The tests write small good and broken files through the fixture, run CheckAll over the
 * folder and look for file names in the errors. With the argument true, classes missing from the
 * registry are skipped rather than reported.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AssetsFixture.h"
#include "engine/assets/AssetAudit.h"

namespace assets_test {
namespace {

using AssetAuditTest = AssetsFixture;

bool AnyMentions(const std::vector<std::string>& errors, std::string_view text) {
  return std::any_of(errors.begin(), errors.end(),
                     [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

TEST_F(AssetAuditTest, ReportsEveryBrokenFileAndCountsTheRest) {
  Write("Configs/Good.json", R"({"$type":"TestConfig","levels":[{"mapID":1}]})");
  Write("Configs/Untyped.json", R"({"levels":[]})");
  Write("Templates/Good.json", R"({"$type":"Template","components":[{"type":"Probe","fields":{"buddy":""}}]})");
  Write("Templates/Broken.json", R"({"$type":"Template","components":[{"type":"Probe","fields":{"speed":"x"}}]})");
  Write("Levels/Data.json", R"({"plain":"data, not an asset class"})");
  Write("Texts/Names.txt", "Ann\nBob");
  Write("LangTexts.xml", "<Texts><TextKey name='a'/></Texts>");
  Write("Bad.xml", "<Texts>");
  WritePng("Sprites/Coin.png", 1, 1);
  Write("README.md", "not an asset");

  const engine::AssetAudit::Report report = engine::AssetAudit::CheckAll();
  EXPECT_EQ(report.errors.size(), 3u);
  EXPECT_TRUE(AnyMentions(report.errors, "Untyped.json")) << "a config must name its class";
  EXPECT_TRUE(AnyMentions(report.errors, "Broken.json"));
  EXPECT_TRUE(AnyMentions(report.errors, "Bad.xml"));
  EXPECT_EQ(report.templates, 1);
  EXPECT_EQ(report.dataAssets, 1);
  // Broken JSON files count too: two configs, two templates and the level data make 5. Bad.xml, by
  // contrast, is left out of the XML count.
  EXPECT_EQ(report.jsonFiles, 5);
  EXPECT_EQ(report.xmlFiles, 1);
  EXPECT_EQ(report.textures, 1);
  EXPECT_TRUE(Probe::Journal().empty()) << "instantiated copies never wake";
}

TEST_F(AssetAuditTest, UnknownClassesCanBeLeftToAFullerRegistry) {
  Write("Templates/Game.json", R"({"$type":"Template","components":[{"type":"GameOnly"}]})");
  // Nested names no unknown class itself but uses a template that does, so it is skipped along
  // with it.
  Write("Templates/Nested.json", R"({"$type":"Template","children":[{"use":"Templates/Game"}]})");
  Write("Configs/Game.json", R"({"$type":"GameConfig"})");
  // The class is known and the field name is not, so leniency about classes must not hide it.
  Write("Templates/Typo.json", R"({"$type":"Template","components":[{"type":"Probe","fields":{"sped":1}}]})");
  const auto strict = engine::AssetAudit::CheckAll();
  EXPECT_EQ(strict.errors.size(), 4u);
  engine::Resources::ResetForTests();
  engine::Resources::SetRoot(root);
  const auto lenient = engine::AssetAudit::CheckAll(true);
  EXPECT_EQ(lenient.skipped.size(), 3u);
  ASSERT_EQ(lenient.errors.size(), 1u);
  EXPECT_NE(lenient.errors[0].find("Typo.json"), std::string::npos);
}

}  // namespace
}  // namespace assets_test
