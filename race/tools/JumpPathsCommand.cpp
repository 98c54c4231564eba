#include "race/tools/JumpPathsCommand.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "engine/physics/Physics.h"
#include "race/tools/CollisionCheck.h"
#include "race/tools/JumpPathBaker.h"
#include "race/tools/PhysicsSimulation.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view testRacerPath = "Racers/TestRacer";

bool WriteWhole(const fs::path& file, const std::string& text) {
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
    if (!stream) return false;
    stream << text;
    if (!stream.flush()) return false;
  }
  std::error_code error;
  fs::rename(temporary, file, error);
  if (error) fs::remove(temporary, error);
  return !error;
}
}  // namespace

int RunJumpPathsCommand(std::string_view levelPath, std::ostream& out) {
  std::shared_ptr<engine::Template> level;
  std::shared_ptr<engine::Template> racer;
  try {
    level = engine::Resources::LoadChecked<engine::Template>(levelPath);
    racer = engine::Resources::LoadChecked<engine::Template>(testRacerPath);
  } catch (const std::exception& error) {
    out << "jump-paths: " << error.what() << "\n";
    return 1;
  }
  const fs::path file = engine::Resources::Root() / (std::string(levelPath) + ".json");
  engine::Json text;
  {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
      out << "jump-paths: " << file.string() << " is not a JSON level file\n";
      return 1;
    }
    try {
      text = engine::Json::parse(stream);
    } catch (const std::exception& error) {
      out << "jump-paths: " << file.string() << ": " << error.what() << "\n";
      return 1;
    }
  }

  engine::GameObject* levelRoot = engine::Instantiate(*level);
  engine::GameObject* testRacer = engine::Instantiate(*racer);
  engine::GameObject* simulatorObject = engine::GameObject::Create("JumpPathSimulator");
  auto* simulator = simulatorObject->AddComponent<PhysicsSimulation>();
  simulator->testPlayer = testRacer->GetComponent<CollisionCheck>();
  if (!simulator->testPlayer) {
    out << "jump-paths: " << testRacerPath << " has no CollisionCheck\n";
    return 1;
  }
  engine::Physics::SyncTransforms();

  JumpPathBaker baker(*simulator);
  const std::vector<JumpPathBaker::Result> results = baker.Bake(*levelRoot);
  const int written = JumpPathBaker::Apply(text, results);
  for (const JumpPathBaker::Result& result : results) {
    std::string where;
    for (const std::string& name : result.objectPath) where += (where.empty() ? "" : "/") + name;
    out << result.componentType << " " << where << " " << result.field << ": "
        << (result.value.size() > 0 && result.value.front().is_array() ? result.value.front().size()
                                                                       : result.value.size())
        << " points\n";
  }
  engine::Object::Destroy(simulatorObject);
  engine::Object::Destroy(testRacer);
  engine::Object::Destroy(levelRoot);

  if (!WriteWhole(file, text.dump(1) + "\n")) {
    out << "jump-paths: cannot write " << file.string() << "\n";
    return 1;
  }
  out << "jump-paths: " << written << " of " << results.size() << " paths written to " << file.string() << "\n";
  return 0;
}
