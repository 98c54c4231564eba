/*
 * Sets up the shared ground for the asset tests: sample types with many kinds of field, and a
 * fixture that registers them and provides an assets folder. Tests put files there with Write or
 * WritePng, run the engine's asset code on them and inspect the outcome. Probe records its
 * creation hooks in a static journal and in counters, so a test can check their order as well as
 * the field values.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Resources.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/json/JsonRecord.h"
#include "support/EngineFixture.h"

namespace assets_test {

enum class Mood { Calm = 0, Angry = 2 };

struct Waypoint {
  engine::Vector3 position;
  float wait = 0.0f;
  engine::ObjectRef<engine::Transform> marker;
  ENGINE_RECORD(Waypoint, position, wait, marker)
};

/// Every field kind, and a journal of its creation hooks.
class Probe : public engine::Behaviour {
  ENGINE_TYPE(Probe)

  static std::vector<std::string>& Journal() {
    // One journal is shared by all probes, derived ones included, and outlives them; the fixture
    // empties it before each test.
    static std::vector<std::string> journal;
    return journal;
  }
  void Awake() override {
    Journal().push_back("Awake " + Name());
    // Keeps the count as it stood when Awake ran: 1 means the fields were loaded once before it, 0
    // that they came later or not at all, -1 that Awake has not run.
    fieldsLoadedBeforeAwake = fieldsLoaded;
  }
  void OnFieldsLoaded() override {
    ++fieldsLoaded;
    // Copied inside the hook, so it misses the loaded label if the hook runs before the fields are
    // set.
    derivedLabel = label;
  }
  void OnEnable() override { Journal().push_back("OnEnable " + Name()); }

  void Describe(engine::FieldVisitor& visitor) override {
    visitor.Field("speed", speed);
    visitor.Field("weight", weight);
    visitor.Field("flag", flag);
    visitor.Field("label", label);
    visitor.Field("mood", mood);
    visitor.Field("offset", offset);
    visitor.Field("counts", counts);
    visitor.Field("target", target);
    visitor.Field("buddy", buddy);
    visitor.Field("anchor", anchor);
    visitor.Field("team", team);
    visitor.Field("route", route);
    visitor.Field("icon", icon);
    visitor.Field("prefab", prefab);
    visitor.Field("courses", courses);
  }

  int speed = 1;
  float weight = 0.5f;
  bool flag = false;
  std::string label = "none";
  Mood mood = Mood::Calm;
  engine::Vector3 offset;
  std::vector<int> counts;
  engine::ObjectRef<engine::GameObject> target;
  engine::ObjectRef<Probe> buddy;
  engine::ObjectRef<engine::Transform> anchor;
  std::vector<engine::ObjectRef<Probe>> team;
  std::vector<Waypoint> route;
  std::shared_ptr<engine::Texture2D> icon;
  engine::ObjectRef<Probe> prefab;
  std::vector<engine::AssetRef<engine::Template>> courses;
  int hidden = 7;  // not described: never loaded or cloned
  int fieldsLoaded = 0;
  int fieldsLoadedBeforeAwake = -1;
  std::string derivedLabel;
};

class TaggedProbe : public Probe {
  ENGINE_TYPE(TaggedProbe)
  void Describe(engine::FieldVisitor& visitor) override {
    // The base fields come first; without this call the inherited ones would be neither loaded nor
    // cloned.
    Probe::Describe(visitor);
    visitor.Field("extra", extra);
  }
  int extra = 0;
};

/// Not in the registry.
class Stray : public engine::Behaviour {
  ENGINE_TYPE(Stray)
};

struct LevelInfo {
  int mapID = 0;
  int playerCount = 0;
  ENGINE_RECORD(LevelInfo, mapID, playerCount)
};

class TestConfig : public engine::ScriptableObject {
 public:
  bool enableDebugLog = false;
  std::vector<LevelInfo> levels;
  std::shared_ptr<engine::Texture2D> icon;
  engine::ObjectRef<Probe> prefab;
  ENGINE_RECORD(TestConfig, enableDebugLog, levels, icon, prefab)
};

class DerivedConfig : public TestConfig {
 public:
  std::string url;
  ENGINE_RECORD_DERIVED(DerivedConfig, TestConfig, url)
};

/// A fresh engine, a registry with the test classes, and an empty assets folder of its own.
class AssetsFixture : public testing_support::EngineFixture {
 protected:
  // The base fixture is built first, so Platform() can already name its folder here. Types are
  // registered before the registry becomes the current one, and the journal is emptied because it
  // is static and would carry entries over from an earlier test.
  AssetsFixture() {
    engine::EngineTypes::Register(registry);
    registry.Register<Probe>();
    registry.Register<TaggedProbe>().Base<Probe>();
    registry.Register<TestConfig>();
    registry.Register<DerivedConfig>().Base<TestConfig>();
    engine::TypeRegistry::SetCurrent(&registry);
    root = std::filesystem::path(Platform().PersistentDataPath()) / "assets";
    std::filesystem::create_directories(root);
    engine::Resources::SetRoot(root);
    Probe::Journal().clear();
  }
  // Runs before the members are destroyed, so the current registry is unset while registry still
  // exists.
  ~AssetsFixture() override {
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }

  void Write(const std::string& path, std::string_view content) {
    const auto file = root / path;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
    // statement, so the content is written out before a test loads the file.
    std::ofstream(file, std::ios::binary) << content;
  }
  /// A PNG of `width` x `height` whose pixel (x, y) is (x, y, 7, 255).
  void WritePng(const std::string& path, int width, int height);

  engine::TypeRegistry registry;
  std::filesystem::path root;
};

}  // namespace assets_test
