/*
 * Stores records through the serializator and checks the JSON text that reaches PlayerPrefs, then
 * reads the values back. The fixture puts PlayerPrefs on a file-backed store, and OnDisk opens
 * that same file a second time, so a test can tell a value held in memory from one already
 * flushed. Serialize flushes at once, while Delete waits for the next Save. The key is the bare
 * type name, so a type's namespace and enclosing class play no part in where its value is kept.
 */
#include "core/serialization/JsonSerializator.h"

#include "CoreFixture.h"
#include "core/interfaces/Wallet.h"
#include "core/localization/LocalizationManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Corvane::Core;
using Corvane::LocalCacheManager::JsonSerializator;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {
// Has a list of nested records, a float and a bool, so that the golden text covers arrays, inner
// objects and values other than integers.
struct Inventory {
  struct Slot {
    std::string item;
    std::int32_t count = 0;

    // The order given here is the order of the keys in the JSON, and the golden texts depend on
    // it.
    ENGINE_RECORD(Slot, item, count)
  };

  std::vector<Slot> slots;
  float weight = 0.0f;
  bool locked = false;

  ENGINE_RECORD(Inventory, slots, weight, locked)
};

namespace first {
struct Holder {
  // Shares its simple name and its one field with second::Other::Settings, so text written from
  // one type can be read as the other.
  struct Settings {
    std::int32_t volume = 0;

    ENGINE_RECORD(Settings, volume)
  };
};
}  // namespace first

namespace second {
struct Other {
  struct Settings {
    std::int32_t volume = 0;

    ENGINE_RECORD(Settings, volume)
  };
};
}  // namespace second

class JsonSerializatorTest : public core_tests::CoreFixture {
 protected:
  // The store has to exist before PlayerPrefs gets its raw pointer; the fixture keeps the
  // ownership.
  JsonSerializatorTest() {
    file = std::filesystem::path(Platform().PersistentDataPath()) / "prefs.sqlite";
    store = std::make_unique<engine::KeyValueStore>(file);
    PlayerPrefs::SetCurrent(store.get());
  }

  // A destructor body runs before the members are destroyed, so PlayerPrefs is reset while the
  // store it was given still exists.
  ~JsonSerializatorTest() override { PlayerPrefs::ResetForTests(); }

  /// What another process would read from the file now.
  std::string OnDisk(const std::string& key) {
    // A second store on the same file does not see what `store` has changed but not yet flushed.
    engine::KeyValueStore reader(file);
    // The marker keeps a missing key apart from a key stored with an empty text.
    return reader.HasKey(key) ? reader.GetString(key) : "<absent>";
  }

  std::filesystem::path file;
  std::unique_ptr<engine::KeyValueStore> store;
  JsonSerializator serializator;
};
}  // namespace

TEST_F(JsonSerializatorTest, RecordsAreStoredUnderTheirSimpleNameAsCompactJson) {
  serializator.Serialize(Wallet{5, "DE"});
  serializator.Serialize(LocalizationManager::SelectedLanguage{LanguageId::English});
  // 1.5 has an exact binary form, so it prints as 1.5 and can be compared for equality after the
  // round trip.
  serializator.Serialize(Inventory{{{"rope", 2}, {"boots", 1}}, 1.5f, true});

  struct Golden {
    const char* key;
    const char* text;
  };
  const std::vector<Golden> goldens = {
      {"Wallet", R"({"quibCredits":5,"country":"DE"})"},
      {"SelectedLanguage", R"({"language":10})"},
      {"Inventory", R"({"slots":[{"item":"rope","count":2},{"item":"boots","count":1}],"weight":1.5,"locked":true})"},
  };
  for (const Golden& golden : goldens) {
    EXPECT_EQ(PlayerPrefs::GetString(golden.key), golden.text) << golden.key;
    EXPECT_EQ(OnDisk(golden.key), golden.text) << golden.key << ": a write is flushed at once";
  }

  const std::optional<Inventory> read = serializator.Deserialize<Inventory>();
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->slots.size(), 2u);
  EXPECT_EQ(read->slots[1].item, "boots");
  EXPECT_EQ(read->weight, 1.5f);
}

TEST_F(JsonSerializatorTest, ExistsAndDeleteAndTheDeleteWaitsForTheNextFlush) {
  EXPECT_FALSE(serializator.Exists<Wallet>());
  EXPECT_FALSE(serializator.Deserialize<Wallet>().has_value());
  serializator.Serialize(Wallet{1, "PL"});
  EXPECT_TRUE(serializator.Exists<Wallet>());

  serializator.Delete<Wallet>();
  EXPECT_FALSE(serializator.Exists<Wallet>());
  EXPECT_NE(OnDisk("Wallet"), "<absent>") << "a delete alone does not flush";
  PlayerPrefs::Save();
  EXPECT_EQ(OnDisk("Wallet"), "<absent>");
}

TEST_F(JsonSerializatorTest, SerializeWithoutOverwriteKeepsTheFirstValueAndLogsOnce) {
  serializator.Serialize(Wallet{1, "PL"}, false);
  // The first call finds no value and stores 1 without an error; this one finds it, leaves it and
  // logs.
  serializator.Serialize(Wallet{2, "CZ"}, false);
  EXPECT_EQ(serializator.Deserialize<Wallet>()->quibCredits, 1);
  EXPECT_EQ(Logged(LogLevel::Error, "Cannot serialize object of type <b>Wallet</b>. Already exists!"), 1);
  // Overwriting is the default, so 3 replaces 1 with no further error.
  serializator.Serialize(Wallet{3, "SK"});
  EXPECT_EQ(serializator.Deserialize<Wallet>()->quibCredits, 3);
}

TEST_F(JsonSerializatorTest, OverwritingFormKeepsFieldsTheTextLacksAndUnreadableTextChangesNothing) {
  Wallet wallet{7, "DE"};
  serializator.Deserialize(wallet);
  EXPECT_EQ(wallet.quibCredits, 7) << "nothing stored: unchanged";

  // The text has no quibCredits, so 7 stays, and the unknown key is skipped together with its
  // array.
  PlayerPrefs::SetString("Wallet", R"({"country":"FR","unknown":[1,2]})");
  serializator.Deserialize(wallet);
  EXPECT_EQ(wallet.quibCredits, 7);
  EXPECT_EQ(wallet.country, "FR");

  // Three ways to fail: text that is not JSON, a field of the wrong type, and an array where an
  // object is needed.
  for (const char* broken : {"{not json", R"({"quibCredits":"many"})", "[1,2]"}) {
    // Cleared in each round, so that the count below covers one broken text alone.
    Logs().Clear();
    PlayerPrefs::SetString("Wallet", broken);
    Wallet kept{9, "NO"};
    serializator.Deserialize(kept);
    EXPECT_EQ(kept.quibCredits, 9) << broken;
    EXPECT_EQ(kept.country, "NO") << broken;
    EXPECT_FALSE(serializator.Deserialize<Wallet>().has_value()) << broken;
    // One error comes from the form that fills an existing object and one from the form that
    // returns an optional.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2u) << broken;
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Cannot deserialize object of type <b>Wallet</b>: ")) << broken;
  }
}

TEST_F(JsonSerializatorTest, TypesWithOneSimpleNameShareTheirValueAndThePlainKey) {
  serializator.Serialize(first::Holder::Settings{4});
  EXPECT_EQ(serializator.Deserialize<second::Other::Settings>()->volume, 4);
  EXPECT_EQ(PlayerPrefs::GetString("Settings"), R"({"volume":4})");

  // The same sharing the other way round: text put under the plain key is read by the first type.
  PlayerPrefs::SetString("Settings", R"({"volume":8})");
  EXPECT_EQ(serializator.Deserialize<first::Holder::Settings>()->volume, 8);
}
