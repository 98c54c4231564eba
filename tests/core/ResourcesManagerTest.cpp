/*
 * Runs the resources manager against a small asset tree that the fixture's constructor writes, so
 * every test starts from three texts and one JSON data asset. One test covers single loads by path
 * and kind, the other folder loads into a caller's list. Both read the result right after
 * attaching Done, so they rely on these promises settling without a frame step.
 */
#include "core/resources/ResourcesManager.h"

#include "AppFixture.h"
#include "core/localization/LocalizationConfig.h"
#include "engine/assets/TextAsset.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Corvane::Core;

namespace {
class ResourcesManagerTest : public core_tests::AppFixture {
 protected:
  ResourcesManagerTest() {
    WriteAsset("Texts/b.txt", "second");
    WriteAsset("Texts/a.txt", "first");
    WriteAsset("Texts/Sub/c.txt", "third");
    WriteAsset("Configs/Localization.json", R"({"$type": "LocalizationConfig", "allowEnglishOnly": true})");
  }

  ResourcesManager resources;
};
}  // namespace

TEST_F(ResourcesManagerTest, LoadsByPathAndKindAndNeverFails) {
  ASSERT_NE(resources.Load<engine::TextAsset>("Texts/a"), nullptr);
  EXPECT_EQ(resources.Load<engine::TextAsset>("Texts/a")->Text(), "first");
  EXPECT_EQ(resources.Load<engine::TextAsset>("Texts/none"), nullptr);
  EXPECT_TRUE(resources.Exists<LocalizationConfig>("Configs/Localization"));
  // The path exists but holds a text, so the kind has to match as well as the path.
  EXPECT_FALSE(resources.Exists<LocalizationConfig>("Texts/a"));

  EXPECT_NE(std::dynamic_pointer_cast<LocalizationConfig>(resources.Load("Configs/Localization")), nullptr)
      << "the untyped load finds a data asset";
  EXPECT_NE(std::dynamic_pointer_cast<engine::TextAsset>(resources.Load("Texts/b")), nullptr);
  EXPECT_EQ(resources.Load("Nothing/Here"), nullptr);

  // Starts as a real object so that the later null check proves the callback ran; a null start
  // would pass even if Done never fired.
  std::shared_ptr<engine::TextAsset> missing = std::make_shared<engine::TextAsset>("placeholder");
  resources.LoadAsync<engine::TextAsset>("Texts/none")
      ->Done([&missing](const std::shared_ptr<engine::TextAsset>& value) { missing = value; });
  EXPECT_EQ(missing, nullptr) << "a missing resource resolves with none";
}

TEST_F(ResourcesManagerTest, LoadAllReplacesTheListInTheEnginesOrder) {
  std::vector<std::shared_ptr<engine::TextAsset>> texts{std::make_shared<engine::TextAsset>("stale")};
  resources.LoadAll<engine::TextAsset>("Texts", texts);
  std::vector<std::string> contents;
  for (const auto& text : texts) contents.push_back(text->Text());
  // The S of "Texts/Sub/c" (0x53) sorts before the a of "Texts/a" (0x61), so "third" comes first
  // although it was written last.
  EXPECT_EQ(contents, (std::vector<std::string>{"third", "first", "second"}))
      << "lexicographic order of the resource paths";

  // The list may hold a base type of the kind that is loaded.
  std::vector<std::shared_ptr<engine::Asset>> assets;
  resources.LoadAll<engine::TextAsset>("Texts/Sub", assets);
  EXPECT_EQ(assets.size(), 1u);
  // The list still holds three texts here, so an empty result has to clear it.
  resources.LoadAll<engine::TextAsset>("Empty", texts);
  EXPECT_TRUE(texts.empty());

  std::size_t found = 0;
  resources.LoadAllAsync<engine::TextAsset>("Texts")->Done(
      [&found](const std::vector<std::shared_ptr<engine::TextAsset>>& values) { found = values.size(); });
  EXPECT_EQ(found, 3u);
}
