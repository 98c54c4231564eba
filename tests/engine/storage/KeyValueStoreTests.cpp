/*
 * Exercises the key-value store against a real file: typed reads and writes, unusual keys,
 * persistence across a reopen, refusal of unusable files, and the static PlayerPrefs calls that
 * forward to a store. The fixture keeps a fake platform installed for the length of each test.
 * Tests of persistence put the earlier store in an inner block, so its destructor has run before
 * the next store opens the same file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/FakePlatform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageError.h"

namespace {

using engine::KeyValueStore;
using engine::PlayerPrefs;
using engine::StorageError;

// The fake platform's persistent data folder is a fresh temporary folder per test.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  KeyValueStoreTest() { engine::Application::SetPlatform(&platform); }
  // The destructor body runs before the members are destroyed, so the global pointer is cleared
  // while the platform still exists.
  ~KeyValueStoreTest() override { engine::Application::SetPlatform(nullptr); }

  std::filesystem::path Folder() { return platform.PersistentDataPath(); }
  std::filesystem::path File() { return KeyValueStore::DefaultFile(); }

  engine::FakePlatform platform;
};

TEST_F(KeyValueStoreTest, ValuesAreReadableAtOnceByKind) {
  KeyValueStore store(File());
  EXPECT_EQ(store.GetInt("PlayerGoldCount", 350), 350);
  EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(store.GetString("nickname", "Player1"), "Player1");
  // The reads above passed defaults; a default is only returned, never stored under the key.
  EXPECT_FALSE(store.HasKey("PlayerGoldCount"));

  store.SetInt("PlayerGoldCount", -7);
  store.SetFloat("volume", 0.1f);
  store.SetString("nickname", "Ann");
  // The default differs from the stored value on purpose: a lost write would show as 350 instead
  // of -7.
  EXPECT_EQ(store.GetInt("PlayerGoldCount", 350), -7);
  EXPECT_EQ(store.GetFloat("volume"), 0.1f);
  EXPECT_EQ(store.GetString("nickname"), "Ann");
  EXPECT_TRUE(store.HasKey("nickname"));

  // A key holds one kind: reading another kind gives the default; writing another kind replaces the value.
  EXPECT_EQ(store.GetFloat("PlayerGoldCount", 2.0f), 2.0f);
  EXPECT_EQ(store.GetString("PlayerGoldCount", "none"), "none");
  EXPECT_EQ(store.GetInt("nickname", 9), 9);
  store.SetString("PlayerGoldCount", "lots");
  // The string replaced the integer under this key, so the integer read falls back to its default,
  // 1, and not to the earlier -7.
  EXPECT_EQ(store.GetInt("PlayerGoldCount", 1), 1);
  EXPECT_EQ(store.GetString("PlayerGoldCount"), "lots");
}

TEST_F(KeyValueStoreTest, AnyStringIsAKeyAndIsStoredAsData) {
  // The key with a zero byte needs its explicit length of 10 (3 + 1 + 6), since a string built
  // from the bare literal would stop after "nul".
  const std::string keys[] = {
      "",
      "StoreItemInUse_{0}",
      "a'); DROP TABLE entries; --",
      "\" OR 1=1 --",
      std::string("nul\0inside", 10),
      "\xd0\x98\xd0\xbc\xd1\x8f \xe5\x90\x8d",
      std::string(5000, 'k'),
  };
  {
    KeyValueStore store(File());
    int i = 0;
    // Each value carries its key and position, such as "StoreItemInUse_{0}#1", so a value filed
    // under the wrong key shows.
    for (const std::string& key : keys) store.SetString(key, key + "#" + std::to_string(i++));
    store.SetString("binary", std::string("\0\x01\xff", 3));
    store.Save();
  }
  KeyValueStore store(File());
  int i = 0;
  for (const std::string& key : keys) EXPECT_EQ(store.GetString(key), key + "#" + std::to_string(i++));
  EXPECT_EQ(store.GetString("binary"), std::string("\0\x01\xff", 3));
  // A key cut at its zero byte would have been stored as "nul".
  EXPECT_FALSE(store.HasKey("nul"));
  // In an SQL LIKE pattern a percent sign matches any text; here it must match only a key of that
  // exact name.
  EXPECT_EQ(store.GetString("%"), "");
}

TEST_F(KeyValueStoreTest, SavedAndClosedValuesSurviveAReopen) {
  {
    KeyValueStore store(File());
    store.SetInt("CurrentSeason", 3);
    store.SetFloat("best", 12.345f);
    store.SetString("gone", "x");
    store.SetString("staying", "y");
    store.Save();
    // Deleted after the save, so the file still holds this key until the store closes.
    store.DeleteKey("gone");
    store.SetInt("CurrentStage", 2);  // not saved explicitly: closing the store saves it
  }
  {
    KeyValueStore store(File());
    EXPECT_EQ(store.GetInt("CurrentSeason"), 3);
    EXPECT_EQ(store.GetFloat("best"), 12.345f);
    EXPECT_EQ(store.GetInt("CurrentStage"), 2);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetString("staying"), "y");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("CurrentSeason"));
    store.Save();
    store.Save();  // nothing left to save
  }
  // A third store reads only what reached the file, which proves the deletion was saved and not
  // just visible in memory.
  KeyValueStore store(File());
  EXPECT_FALSE(store.HasKey("CurrentSeason"));
  EXPECT_FALSE(store.HasKey("staying"));
}

TEST_F(KeyValueStoreTest, AFileThatCannotServeIsAClearError) {
  try {
    KeyValueStore store(Folder() / "missing-folder" / "prefs.sqlite");
    ADD_FAILURE() << "opened a store in a missing folder";
  } catch (const StorageError& error) {
    EXPECT_NE(std::string(error.what()).find("missing-folder"), std::string::npos) << error.what();
  }
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // store opens the file.
  std::ofstream(File()) << "this is not a database, just text long enough to look like a header......";
  EXPECT_THROW(KeyValueStore store(File()), StorageError);
}

TEST_F(KeyValueStoreTest, PlayerPrefsForwardsToTheCurrentStore) {
  EXPECT_THROW(PlayerPrefs::GetInt("x"), std::logic_error);
  KeyValueStore store(File());
  PlayerPrefs::SetCurrent(&store);
  PlayerPrefs::SetInt("WatchedAd", 1);
  PlayerPrefs::SetFloat("f", 1.5f);
  PlayerPrefs::SetString("s", "t");
  EXPECT_EQ(store.GetInt("WatchedAd"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("s"), "t");
  EXPECT_TRUE(PlayerPrefs::HasKey("WatchedAd"));
  PlayerPrefs::DeleteKey("WatchedAd");
  EXPECT_FALSE(store.HasKey("WatchedAd"));
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  EXPECT_FALSE(store.HasKey("s"));
  EXPECT_EQ(PlayerPrefs::Current(), &store);
  // PlayerPrefs holds the address of the local store, so it must let go before that store is
  // destroyed; this also restores the state without a store that the first line of the test
  // expects.
  PlayerPrefs::ResetForTests();
  EXPECT_EQ(PlayerPrefs::Current(), nullptr);
}

}  // namespace
