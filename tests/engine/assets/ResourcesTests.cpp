/*
 * Writes small asset files below a root folder and checks what Resources returns for them: typed
 * loading, sharing, folder listing, error reports, refused paths and unloading. Comparing shared
 * pointers tells a cached instance from a freshly read one, and weak pointers show when the cache
 * lets go. Failures are observed through the captured log, so loops that count errors clear it
 * before the load under test. The helpers halfway down edit PNG files at byte level, which lets
 * one test separate damage to the chunk structure from damage to the compressed pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "AssetsFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/XmlDocument.h"

namespace assets_test {
namespace {

using engine::AssetError;
using engine::LogLevel;
using engine::Resources;
using engine::TextAsset;
using engine::Texture2D;
using engine::XmlDocument;

using ResourcesTest = AssetsFixture;

TEST_F(ResourcesTest, LoadsEachKindByPathWithoutExtension) {
  Write("Texts/Greeting.txt", "hello\nworld");
  Write("LangTexts.xml", R"(<Texts><TextKey name="play"><English>Play</English></TextKey></Texts>)");
  WritePng("Sprites/Coin.png", 3, 2);
  // "$type" picks the class that gets built, and "icon" is an asset path without extension that is
  // resolved to a texture while the config is read.
  Write("Configs/BootConfig.json",
        R"({"$type":"DerivedConfig","enableDebugLog":true,"levels":[{"mapID":3,"playerCount":5}],)"
        R"("icon":"Sprites/Coin","url":"https://example.org"})");

  auto text = Resources::Load<TextAsset>("Texts/Greeting");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), "hello\nworld");
  EXPECT_EQ(text->Name(), "Greeting");
  EXPECT_EQ(text->Path(), "Texts/Greeting");
  // Comparing shared pointers compares addresses, so equal text in a second object would fail
  // here.
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/Greeting"), text) << "one instance per path";

  auto xml = Resources::Load<XmlDocument>("LangTexts");
  ASSERT_TRUE(xml);
  EXPECT_STREQ(xml->DocumentElement().child("TextKey").child("English").text().get(), "Play");

  auto texture = Resources::Load<Texture2D>("Sprites/Coin");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->Height(), 2);
  // With unequal sides, 3 wide and 2 high, (2, 1) is the last column of the last row; swapped axes
  // would ask for a row that does not exist.
  EXPECT_EQ(texture->GetPixel(2, 1), (engine::Color32{2, 1, 7, 255}));
  EXPECT_EQ(texture->Pixels().size(), 3u * 2u * 4u);

  // A data asset comes back as its own class, also when asked for by a base class.
  auto config = Resources::Load<TestConfig>("Configs/BootConfig");
  ASSERT_TRUE(config);
  auto derived = std::dynamic_pointer_cast<DerivedConfig>(config);
  ASSERT_TRUE(derived);
  // The class asked for does not split the cache: the base, the derived class and ScriptableObject
  // all give the same object.
  EXPECT_EQ(Resources::Load<DerivedConfig>("Configs/BootConfig"), derived);
  EXPECT_EQ(Resources::Load<engine::ScriptableObject>("Configs/BootConfig"), derived);
  EXPECT_TRUE(derived->enableDebugLog);
  ASSERT_EQ(derived->levels.size(), 1u);
  EXPECT_EQ(derived->levels[0].playerCount, 5);
  // The icon went through the same cache as the direct load above, so both are one texture.
  EXPECT_EQ(derived->icon, texture);
  EXPECT_EQ(derived->url, "https://example.org");
  EXPECT_EQ(derived->Name(), "BootConfig");
  // The same file as text, and not as another class.
  EXPECT_NE(Resources::Load<TextAsset>("Configs/BootConfig")->Text().find("DerivedConfig"), std::string::npos);
  // Asking for a class the file does not hold gives null quietly; the error count below covers
  // this load too.
  EXPECT_FALSE(Resources::Load<engine::Template>("Configs/BootConfig"));
  EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(ResourcesTest, LoadAllIsLexicographicAndRecursive) {
  Write("Windows/b.txt", "b");
  Write("Windows/a.txt", "a");
  Write("Windows/Sub/a.txt", "sub a");
  Write("Windows/B.json", "{}");
  Write("Windows/c.png", "not read as text");
  Write("Other/z.txt", "outside");
  std::vector<std::string> texts;
  for (const auto& asset : Resources::LoadAll<TextAsset>("Windows")) texts.push_back(asset->Path());
  // The order is by byte value of the path without extension: 'B' (0x42) comes before 'S' (0x53),
  // and both before 'a' (0x61). That is why the subfolder's entry lands between files of its
  // parent.
  EXPECT_EQ(texts, (std::vector<std::string>{"Windows/B", "Windows/Sub/a", "Windows/a", "Windows/b"}));
  // An empty folder name means the whole root: the three .txt files under Windows, B.json and
  // Other/z.txt make five, and the .png is left out.
  EXPECT_EQ(Resources::LoadAll<TextAsset>("").size(), 5u);
  EXPECT_TRUE(Resources::LoadAll<TextAsset>("Missing").empty());
}

TEST_F(ResourcesTest, MissingAssetsAreNullWithoutNoise) {
  EXPECT_FALSE(Resources::Load<TextAsset>("Nope"));
  EXPECT_FALSE(Resources::Load<TestConfig>("Configs/Nope"));
  EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
  // LoadChecked reports absence by throwing, where Load gives a silent null. ADD_FAILURE is
  // reached when nothing was thrown.
  try {
    Resources::LoadChecked<TextAsset>("Nope");
    ADD_FAILURE();
  } catch (const AssetError& error) {
    EXPECT_EQ(error.GetReason(), AssetError::Reason::Missing);
    EXPECT_NE(std::string(error.what()).find("Nope"), std::string::npos);
  }
}

// Each broken file: Load gives null and logs one error naming the file (and field); LoadChecked throws it.
TEST_F(ResourcesTest, BrokenAssetsAreClearErrorsNotCrashes) {
  struct Case {
    const char* file;
    const char* content;
    const char* path;
    const char* message;  // in the error, besides the file name
  };
  // Indexes in field paths count from zero: in Mistyped the first level is valid and the second
  // holds the text "two", hence levels[1].mapID.
  const Case cases[] = {
      {"Configs/Cut.json", R"({"$type":"TestConfig","levels":[)", "Configs/Cut", "parse error"},
      {"Configs/Untyped.json", R"({"enableDebugLog":true})", "Configs/Untyped", "$type"},
      {"Configs/Unknown.json", R"({"$type":"NoSuchConfig"})", "Configs/Unknown", "NoSuchConfig"},
      {"Configs/Mistyped.json", R"({"$type":"TestConfig","levels":[{"mapID":1},{"mapID":"two"}]})", "Configs/Mistyped",
       "levels[1].mapID"},
      {"Configs/Typo.json", R"({"$type":"TestConfig","enableDebugLogs":true})", "Configs/Typo", "enableDebugLogs"},
      {"Configs/BadIcon.json", R"({"$type":"TestConfig","icon":"Sprites/Missing"})", "Configs/BadIcon", "icon"},
      {"Configs/PathRef.json", R"({"$type":"TestConfig","prefab":"Body"})", "Configs/PathRef", "prefab"},
      {"Sprites/Broken.png", "\x89PNG not really", "Sprites/Broken", "does not decode"},
      {"Broken.xml", "<a><b></a>", "Broken", "XML does not parse"},
  };
  for (const Case& c : cases) Write(c.file, c.content);
  for (const Case& c : cases) {
    // Clearing first ties the count of one to this case alone.
    Logs().Clear();
    const bool image = std::string(c.file).ends_with(".png");
    const bool xml = std::string(c.file).ends_with(".xml");
    // The requested class must match the kind of file, or the load could fail for a reason other
    // than the damage. The bool casts give the branches a common type, as the pointers differ.
    const bool loaded = image ? bool(Resources::Load<Texture2D>(c.path))
                        : xml ? bool(Resources::Load<XmlDocument>(c.path))
                              : bool(Resources::Load<TestConfig>(c.path));
    EXPECT_FALSE(loaded) << c.file;
    // This has to be an ASSERT, because back() on an empty log would be undefined.
    ASSERT_EQ(Logs().Count(LogLevel::Error), 1u) << c.file;
    const std::string logged = Logs().Entries().back().message;
    EXPECT_NE(logged.find(c.file), std::string::npos) << logged;
    EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
  }
  try {
    // The same file already failed in the loop, so this also shows that a failed load is not
    // remembered as a plain null: the second attempt still carries its field path.
    Resources::LoadChecked<TestConfig>("Configs/Mistyped");
    ADD_FAILURE();
  } catch (const AssetError& error) {
    EXPECT_EQ(error.FieldPath(), "levels[1].mapID");
    EXPECT_NE(error.File().find("Mistyped.json"), std::string::npos);
  }
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the file is complete on disk
// before the caller loads it.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

/// The offset of the first chunk of `type` in PNG `bytes` (at its length field).
std::size_t ChunkAt(const std::string& bytes, std::string_view type) {
  // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so its start
  // lies 4 bytes before the type. npos is passed on without the subtraction, which keeps the
  // caller's check against npos valid.
  const std::size_t found = bytes.find(type);
  return found == std::string::npos ? found : found - 4;
}

// The CRC-32 that PNG uses, computed bit by bit from the low end. Empty input gives 0, since the
// starting value and the final inversion cancel.
std::uint32_t PngCrc(std::string_view data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : data) {
    // Without the cast, a byte such as 0xff could be sign-extended and disturb the upper 24 bits.
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// A whole PNG is decoded when its pixels are first asked for; one whose chunks are broken is refused at load, as
// before; one whose chunks are whole but whose image data does not inflate is logged when first used.
TEST_F(ResourcesTest, PngPixelsAreDecodedOnFirstUse) {
  WritePng("Sprites/Coin.png", 3, 2);
  const std::string whole = ReadFile(root / "Sprites/Coin.png");
  const std::size_t data = ChunkAt(whole, "IDAT");
  ASSERT_NE(data, std::string::npos);

  auto coin = Resources::Load<Texture2D>("Sprites/Coin");
  ASSERT_TRUE(coin);
  // This must come before any pixel access. The size checks that follow need no decoding, while
  // GetPixel triggers it.
  EXPECT_FALSE(coin->IsDecoded());
  EXPECT_EQ(coin->Width(), 3);
  EXPECT_EQ(coin->Height(), 2);
  EXPECT_EQ(Resources::Load<Texture2D>("Sprites/Coin"), coin) << "its users share one texture";
  EXPECT_EQ(coin->GetPixel(2, 1), (engine::Color32{2, 1, 7, 255}));
  EXPECT_TRUE(coin->IsDecoded());
  const auto eager = Texture2D::Decode(whole, "Coin.png");
  EXPECT_EQ(coin->Pixels(), eager->Pixels());

  std::string flipped = whole;  // a byte of the image data changed: its chunk's checksum is wrong
  // From the chunk's start, bytes 0 to 3 are the length, 4 to 7 the type and 8 onwards the data,
  // so this is the second data byte. XOR with a nonzero mask is certain to change it.
  flipped[data + 9] = static_cast<char>(flipped[data + 9] ^ 0x40);
  // Ends exactly before the closing chunk, so the chunks that remain are whole and just the end
  // marker is absent.
  std::string cut = whole.substr(0, ChunkAt(whole, "IEND"));
  struct Broken {
    const char* name;
    std::string bytes;
  };
  for (const Broken& broken : {Broken{"Flipped", flipped}, Broken{"Cut", cut}}) {
    Logs().Clear();
    WriteFile(root / "Sprites" / (std::string(broken.name) + ".png"), broken.bytes);
    EXPECT_FALSE(Resources::Load<Texture2D>(std::string("Sprites/") + broken.name)) << broken.name;
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "does not decode")) << broken.name;
  }

  // The image data replaced by bytes that are no zlib stream, with a checksum to match.
  std::string garbled = whole;
  // The length is big-endian and the low two bytes are enough while the data is shorter than 65536
  // bytes, as it is for six pixels. Bytes 00 00 01 02 would give 258.
  const std::uint32_t length = static_cast<std::uint32_t>(static_cast<unsigned char>(whole[data + 2])) << 8 |
                               static_cast<unsigned char>(whole[data + 3]);
  for (std::uint32_t i = 0; i < length; ++i) garbled[data + 8 + i] = '\xff';
  // The checksum covers the type and the data but not the length field, hence the start at 4 and
  // the 4 extra bytes.
  const std::uint32_t crc = PngCrc(std::string_view(garbled).substr(data + 4, length + 4));
  // Stored high byte first, with shifts of 24, 16, 8 and 0, directly after the data.
  for (int i = 0; i < 4; ++i) garbled[data + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
  WriteFile(root / "Sprites/Garbled.png", garbled);
  Logs().Clear();
  auto shown = Resources::Load<Texture2D>("Sprites/Garbled");
  ASSERT_TRUE(shown);
  EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
  // The first pixel access attempts the decode and fails, leaving transparent black at the full
  // size of 3 * 2 * 4 = 24 bytes. The second access below adds no further error.
  EXPECT_EQ(shown->GetPixel(1, 1), (engine::Color32{0, 0, 0, 0}));
  EXPECT_EQ(shown->Pixels().size(), 3u * 2u * 4u);
  EXPECT_EQ(Logs().Count(LogLevel::Error), 1u);
  EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Garbled.png: image does not decode"));
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
  // The target really exists beside the root, so a null result comes from the refusal and not from
  // an absent file.
  std::filesystem::create_directories(root.parent_path() / "outside");
  std::ofstream(root.parent_path() / "outside" / "secret.txt") << "secret";
  Write("ok.txt", "ok");
  for (const char* path :
       {"../outside/secret", "/etc/hostname", "a//ok", "./ok", "Configs/..", "..\\outside\\secret", ""}) {
    Logs().Clear();
    EXPECT_FALSE(Resources::Load<TextAsset>(path)) << path;
    // A refused path logs an error, unlike a well-formed path with no file behind it, which stays
    // silent.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1u) << path;
  }
  EXPECT_TRUE(Resources::Load<TextAsset>("ok"));
}

TEST_F(ResourcesTest, TheRootIsTheSourceAssetsFolderUnlessConfigured) {
  namespace fs = std::filesystem;
  const char* configured = std::getenv("LEAPRUN_ASSETS_DIR");
  // Copied because the pointer from getenv may no longer be valid once the environment is changed.
  const std::string saved = configured ? configured : "";
  ::unsetenv("LEAPRUN_ASSETS_DIR");
  // The reset makes Resources read the variable again; without it a root settled earlier would
  // stay in force.
  Resources::ResetForTests();
  EXPECT_EQ(fs::weakly_canonical(Resources::Root()), fs::weakly_canonical(fs::path(LEAPRUN_SOURCE_DIR) / "assets"));
  ::setenv("LEAPRUN_ASSETS_DIR", root.c_str(), 1);
  Resources::ResetForTests();
  EXPECT_EQ(Resources::Root(), root);
  // The environment belongs to the whole process, so later tests would inherit the change. An
  // unset variable is unset again rather than left empty.
  if (configured) {
    ::setenv("LEAPRUN_ASSETS_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("LEAPRUN_ASSETS_DIR");
  }
}

TEST_F(ResourcesTest, WithoutARegistryADataAssetIsAnErrorNotACrash) {
  Write("Configs/A.json", R"({"$type":"TestConfig"})");
  // "$type" is looked up in the current registry, so with none set the class cannot be found
  // although the file itself is valid.
  engine::TypeRegistry::SetCurrent(nullptr);
  EXPECT_FALSE(Resources::Load<TestConfig>("Configs/A"));
  EXPECT_TRUE(Logs().Contains(LogLevel::Error, "no type registry"));
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsOnlyWhatNothingHolds) {
  Write("a.txt", "a");
  Write("b.txt", "b");
  WritePng("icon.png", 1, 1);
  Write("Configs/Holder.json", R"({"$type":"TestConfig","icon":"icon"})");
  auto held = Resources::Load<TextAsset>("a");
  // The returned shared pointer dies with this statement, so from here on the cache alone keeps
  // the asset alive.
  std::weak_ptr<TextAsset> dropped = Resources::Load<TextAsset>("b");
  std::weak_ptr<Texture2D> icon = Resources::Load<TestConfig>("Configs/Holder")->icon;
  auto config = Resources::Load<TestConfig>("Configs/Holder");
  EXPECT_FALSE(dropped.expired());
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(dropped.expired());
  EXPECT_FALSE(icon.expired()) << "the held config still uses it";
  EXPECT_EQ(Resources::Load<TextAsset>("a"), held);
  // The icon becomes unused only once its config is gone, yet a single call must release both.
  config.reset();
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(icon.expired());
  EXPECT_TRUE(Resources::Load<TextAsset>("b")) << "loads again";
}

}  // namespace
}  // namespace assets_test
