/*
 * Exercises links, which hold a resource path and load the asset when Value is called, then hand
 * out the same asset until they are reset. Hashing, equality and the string forms rest on the
 * path, whatever the link class. Typed and interface links also check what lies at the path, and a
 * miss or a wrong type gives a null value instead of an error. The fixture writes one
 * configuration and two templates for the links to find, and later tests add a sound and a
 * material.
 */
#include "core/links/AudioClipLink.h"
#include "core/links/Folders.h"
#include "core/links/LinkTo.h"
#include "core/links/MaterialLink.h"
#include "core/links/ModuleConfigLink.h"
#include "core/links/SceneLink.h"
#include "core/links/SceneObjectLink.h"
#include "core/links/SpriteLink.h"
#include "core/utils/ExtentionMethods.h"

#include "AssetsCoreFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/json/JsonUtility.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Corvane::Core;

namespace {
// Not a Behaviour itself, so a link to it has to find a component by the interface that component
// implements.
class IBeacon {
 public:
  virtual ~IBeacon() = default;
  virtual int Signal() const = 0;
};

class Beacon : public engine::Behaviour, public IBeacon {
  ENGINE_TYPE(Beacon)

 public:
  int Signal() const override { return 42; }
};

// Lacks IBeacon, which gives the tests a template that loads but holds no matching component.
class Plain : public engine::Behaviour {
  ENGINE_TYPE(Plain)
};

class LinkTest : public core_tests::AssetsCoreFixture {
 protected:
  LinkTest() {
    // The names registered here are the ones the template files below give as component types.
    registry.Register<Beacon>();
    registry.Register<Plain>();
    Write("Configs/TestModuleConfig.json", R"({"$type": "ModuleConfig", "enableDebugLog": true})");
    Write("Templates/Beacon.json", R"({"$type": "Template", "components": [{"type": "Beacon"}]})");
    Write("Templates/Plain.json", R"({"$type": "Template", "components": [{"type": "Plain"}]})");
  }
};

// A link class with a folder, as the manifest and boot configuration links have.
class FolderLink : public LinkTo<ModuleConfig> {
 public:
  // Create puts this folder in front of the path. SpriteLink paths come out without such a prefix,
  // as CreateBuildsPathsFromTheClassFolder shows.
  static constexpr std::string_view linkFolder = "Configs";
  using LinkTo::LinkTo;
};

struct LinkHolder {
  ModuleConfigLink config;
  std::vector<SceneObjectLink> views;
  ENGINE_RECORD(LinkHolder, config, views)
};
}  // namespace

TEST_F(LinkTest, NewAndEmptyLinks) {
  Link fresh;
  // A new link holds the four-letter text "null", not an empty string; IsEmpty accepts both.
  EXPECT_EQ(fresh.Path, "null");
  EXPECT_TRUE(fresh.IsEmpty());
  EXPECT_FALSE(fresh.HasValue());
  EXPECT_FALSE(ModuleConfigLink().HasValue());

  Link empty("");
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(empty.HasValue()) << "the base class counts any path but \"null\"";
  // A scene link is stricter than the base class: an empty path counts as no value.
  EXPECT_FALSE(SceneLink("").HasValue());
  EXPECT_TRUE(SceneLink("Scenes/Race.unity").HasValue());
  // A scene link prints the bare file name, without folder or extension, where other links print
  // the whole path.
  EXPECT_EQ(SceneLink("Scenes/Race.unity").ToString(), "Race");
}

TEST_F(LinkTest, PathFormsAndLoadingWithoutTheExtension) {
  ModuleConfigLink config("Configs/TestModuleConfig.json");
  // ResourcesPath drops the extension, GetName keeps it but drops the folder, and ToString keeps
  // both with the separators turned into dashes.
  EXPECT_EQ(config.ResourcesPath(), "Configs/TestModuleConfig");
  EXPECT_EQ(config.GetName(), "TestModuleConfig.json");
  EXPECT_EQ(config.ToString(), "Configs-TestModuleConfig.json");
  EXPECT_EQ(Link("ModuleManifest").ResourcesPath(), "ModuleManifest");
  // Backslashes and forward slashes both become dashes.
  EXPECT_EQ(Link("Folder\\Sub/File.txt").ToString(), "Folder-Sub-File.txt");

  EXPECT_TRUE(config.HasValue());
  auto value = config.Value();
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(value->enableDebugLog);
  EXPECT_EQ(config.Value(), value) << "cached";
}

TEST_F(LinkTest, PathThatNamesNothingHasNoValueAndLogsNothing) {
  ModuleConfigLink missing("Configs/Nowhere.json");
  EXPECT_FALSE(missing.HasValue());
  EXPECT_EQ(missing.Value(), nullptr);
  // A template is not a configuration: no value either.
  EXPECT_EQ(ModuleConfigLink("Templates/Beacon.json").Value(), nullptr);
  // A missing file and an asset of the wrong type are told by the null value alone, so a caller
  // has to check for it.
  EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(LinkTest, EqualityIsByPathHashAcrossLinkClasses) {
  const ModuleConfigLink a("Configs/X.json");
  const SceneLink b("Configs/X.json");
  const Link c("Configs/Y.json");
  // The two links are of different classes; the equal path is enough.
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_FALSE(a == c);
  // AreEqual takes pointers: two nulls are equal, and a null differs from any link.
  EXPECT_FALSE(Link::AreEqual(&a, nullptr));
  EXPECT_TRUE(Link::AreEqual(nullptr, nullptr));

  Link changed("Configs/X.json");
  // This first call computes the hash and keeps it, so the new path below does not show in it.
  const std::int32_t before = changed.GetHashCode();
  changed.Path = "Configs/Y.json";
  EXPECT_EQ(changed.GetHashCode(), before) << "the hash is kept until the link is reset";
  // Drops the kept hash; without this the link would go on hashing as X.json.
  changed.OnAfterDeserialize();
  EXPECT_EQ(changed.GetHashCode(), c.GetHashCode());
}

TEST_F(LinkTest, CreateBuildsPathsFromTheClassFolder) {
  // Create takes just the name Logo from the asset, so the sprite needs no texture.
  engine::Sprite asset("Logo", nullptr, engine::Rect(0, 0, 1, 1));
  EXPECT_EQ(Link::Create<FolderLink>("", asset).Path, "Configs/Logo");
  // The parts are the class folder, the given subfolder and the asset name; an empty part leaves
  // no extra slash.
  EXPECT_EQ(Link::Create<FolderLink>("Sub", asset).Path, "Configs/Sub/Logo");
  EXPECT_EQ(Link::Create<SpriteLink>("UI", asset).Path, "UI/Logo");
  EXPECT_EQ(Link::Create<SpriteLink>("", asset).Path, "Logo");
  EXPECT_EQ(Link::CreateNull<SpriteLink>().Path, "null");
  // The leading Assets folder is cut off, while Resources and the extension stay.
  EXPECT_EQ(Link::AssetToLinkPath("Assets/Resources/Configs/X.asset"), "Resources/Configs/X.asset");
  EXPECT_EQ(Folders::Configs, "Configs");
}

TEST_F(LinkTest, ResetDropsTheCachedAsset) {
  ModuleConfigLink config("Configs/TestModuleConfig.json");
  auto first = config.Value();
  config.Reset();
  // Resources is cleared too, as it could otherwise hand the same asset to the reset link. The
  // root is then set again so that the second load finds the file.
  engine::Resources::ResetForTests();
  engine::Resources::SetRoot(root);
  auto second = config.Value();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
}

TEST_F(LinkTest, InterfaceLinksPickTheTemplateComponent) {
  LinkToInterface<IBeacon> beacon("Templates/Beacon.json");
  EXPECT_TRUE(beacon.HasValue());
  auto value = beacon.Value();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->Signal(), 42);

  LinkToInterface<IBeacon> plain("Templates/Plain.json");
  // The template itself loads, but none of its components implements IBeacon, so the link has no
  // value.
  EXPECT_FALSE(plain.HasValue());
  EXPECT_EQ(plain.Value(), nullptr);
  EXPECT_FALSE(LinkToInterface<IBeacon>().HasValue());

  // A link to a concrete component type also goes through the template to the component.
  LinkTo<Beacon> component("Templates/Beacon.json");
  EXPECT_TRUE(component.HasValue());
  EXPECT_NE(component.Value(), nullptr);
  EXPECT_FALSE(LinkTo<Beacon>("Templates/Plain.json").HasValue());
}

TEST_F(LinkTest, LinksAreWrittenAsObjectsWithAPath) {
  LinkHolder holder;
  holder.config.Path = "Configs/TestModuleConfig.json";
  holder.views = {SceneObjectLink("Templates/Beacon.json")};
  EXPECT_EQ(engine::JsonUtility::ToJson(holder),
            R"({"config":{"Path":"Configs/TestModuleConfig.json"},"views":[{"Path":"Templates/Beacon.json"}]})");

  const auto read = engine::JsonUtility::FromJson<LinkHolder>(R"({"config":{"Path":"Configs/Other.json"}})");
  EXPECT_EQ(read.config.Path, "Configs/Other.json");
  // A link has to be an object with a Path; a bare string in its place throws instead of leaving
  // the link empty.
  EXPECT_THROW(engine::JsonUtility::FromJson<LinkHolder>(R"({"config":"Configs/Other.json"})"), engine::JsonError);
}

TEST_F(LinkTest, GetValuesIsLazyAndKeepsOrder) {
  std::vector<ModuleConfigLink> links = {ModuleConfigLink("Configs/TestModuleConfig.json"),
                                         ModuleConfigLink("Configs/Nowhere.json")};
  // The result refers to `links` and loads nothing yet, so `links` has to outlive it.
  auto values = ExtentionMethods::GetValues(links);
  // The second link named a missing file when GetValues was called; had it been read then, the
  // second entry would be false.
  links[1].Path = "Configs/TestModuleConfig.json";
  std::vector<bool> loaded;
  for (const auto& value : values) loaded.push_back(value != nullptr);
  EXPECT_EQ(loaded, (std::vector<bool>{true, true})) << "read when walked, not when made";

  const ModuleConfigLink* missing = nullptr;
  // A null link pointer yields a null value and is not skipped, so results keep the positions of
  // their links.
  std::vector<const ModuleConfigLink*> pointers = {&links[0], missing};
  std::vector<bool> present;
  for (const auto& value : ExtentionMethods::GetValues(pointers)) present.push_back(value != nullptr);
  EXPECT_EQ(present, (std::vector<bool>{true, false}));
}

namespace {
/// A 16-bit PCM WAV file of `channels` interleaved channels.
std::string Wave(std::uint16_t channels, std::uint32_t rate, const std::vector<std::int16_t>& samples) {
  std::string bytes;
  // WAV numbers are written low byte first: 22050 is 0x5622 and becomes the bytes 22 56 00 00.
  const auto u32 = [&bytes](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
  };
  const auto u16 = [&bytes](std::uint32_t v) {
    for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
  };
  // Two bytes per sample, so the six samples used below give 12.
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  bytes += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data,
  // here 48.
  u32(36 + dataSize);
  bytes += "WAVEfmt ";
  // The length of the format block, followed by format 1, which is plain PCM.
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  // Bytes per second: 22050 frames of 2 channels at 2 bytes each make 88200. The next field is the
  // size of one frame, 4 bytes.
  u32(rate * channels * 2);
  u16(channels * 2u);
  u16(16);
  bytes += "data";
  u32(dataSize);
  // The cast keeps the bit pattern of negative samples: -32768 becomes 0x8000 and is written as 00
  // 80.
  for (std::int16_t sample : samples) u16(static_cast<std::uint16_t>(sample));
  return bytes;
}
}  // namespace

TEST_F(LinkTest, SoundAndMaterialLinksLoadTheirAssetsOnceAndCacheThem) {
  engine::RegisterRenderTypes(registry);
  Write("Sounds/Jump.wav", Wave(2, 22050, {0, 16384, -32768, 32767, 8192, -8192}));
  Write("Materials/Track.json", R"({"$type": "Material", "color": {"r": 1, "g": 0.5, "b": 0, "a": 1}})");

  AudioClipLink sound("Sounds/Jump.wav");
  EXPECT_TRUE(sound.HasValue());
  const std::shared_ptr<engine::AudioClip> clip = sound.Value();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "Jump");
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 22050);
  // Counted per channel: six interleaved values on two channels make 3.
  EXPECT_EQ(clip->Samples(), 3);
  // Each value is divided by 32768, so 16384 gives 0.5 and -32768 gives -1, while the largest,
  // 32767, stays just under 1. Dividing by a power of two is exact here, which allows comparison
  // for equality.
  EXPECT_EQ(clip->Data(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, 0.25f, -0.25f}));
  EXPECT_EQ(sound.Value(), clip) << "cached";

  MaterialLink material("Materials/Track.json");
  ASSERT_NE(material.Value(), nullptr);
  EXPECT_EQ(material.Value()->color, engine::Color(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_EQ(material.Value(), material.Value());

  EXPECT_FALSE(AudioClipLink("Materials/Track.json").HasValue()) << "a material is no sound";
  EXPECT_FALSE(MaterialLink("Sounds/Jump.wav").HasValue());
}
