/*
 * Bakes jump paths into a level file. The level is loaded twice: as a template, which is
 * instantiated so that the baker has objects to fly the test racer through, and as JSON text,
 * which receives the results. The helpers resolve the real file, check that it may be written and
 * replace it in one step. Everything that can fail cheaply is checked before the objects are
 * created, and the file is replaced last, so a failed run leaves the old level in place.
 */
#include "race/tools/JumpPathsCommand.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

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

constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

/// The file behind `file`: every symbolic link on the way followed, so that the text is written where it lives
/// and the link stays a link. Empty, with the reason in `why`, when it cannot be resolved.
fs::path RealFile(const fs::path& file, std::string& why) {
  // The error_code overload does not throw: a missing file or a looping link gives an empty path,
  // which the caller tests for.
  std::error_code error;
  fs::path target = fs::canonical(file, error);
  if (error) why = error.message();
  return target;
}

/// Refuses a file nobody may write, also for a user the system would let through (a mode without any write bit
/// is read-only by intent).
bool IsWritable(const fs::path& file) {
  // Two checks are needed because access() lets a superuser write a file of mode 0444, which the
  // mode test refuses. Conversely, a file of mode 0644 owned by somebody else passes the mode test
  // and is refused by access().
  std::error_code error;
  const fs::perms mode = fs::status(file, error).permissions();
  if (error || (mode & anyWrite) == fs::perms::none) return false;
  return ::access(file.c_str(), W_OK) == 0;
}

/// Writes the whole text beside `target` and renames it over the target, so no reader sees a torn file; the new
/// file keeps the target's mode.
bool WriteWhole(const fs::path& target, const std::string& text) {
  std::error_code error;
  const fs::perms mode = fs::status(target, error).permissions();
  if (error) return false;
  // The temporary file shares the target's directory, so the rename stays within one file system
  // and can replace the target in one step. For "level.json" it is "level.json.tmp", and a
  // leftover of that name is overwritten.
  const fs::path temporary = target.string() + ".tmp";
  {
    // The block closes the stream before the mode is changed and the file renamed.
    std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
    if (!stream) return false;
    stream << text;
    // The text may still sit in the stream's buffer, so a full disk may only show up when it is
    // flushed.
    if (!stream.flush()) {
      stream.close();
      fs::remove(temporary, error);
      return false;
    }
  }
  // The mode is set before the rename, so the target never appears with the default mode of a new
  // file.
  fs::permissions(temporary, mode, fs::perm_options::replace, error);
  if (!error) fs::rename(temporary, target, error);
  if (error) {
    // A separate code keeps a successful cleanup from clearing `error`, which decides the return
    // value.
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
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
  std::string why;
  const fs::path target = RealFile(file, why);
  if (target.empty()) {
    out << "jump-paths: " << file.string() << ": " << why << "\n";
    return 1;
  }
  if (!IsWritable(target)) {
    out << "jump-paths: " << file.string() << " is read-only; no paths written\n";
    return 1;
  }
  // The results are written into this parsed text and not into the template, so entries that no
  // result touches keep their values.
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
  // Brings the physics world in line with the objects just created, before the baker steps it.
  engine::Physics::SyncTransforms();

  JumpPathBaker baker(*simulator);
  const std::vector<JumpPathBaker::Result> results = baker.Bake(*levelRoot);
  const int written = JumpPathBaker::Apply(text, results);
  for (const JumpPathBaker::Result& result : results) {
    std::string where;
    for (const std::string& name : result.objectPath) where += (where.empty() ? "" : "/") + name;
    // When the first element is itself an array, the size of that array is reported: a value of
    // two arrays with 40 and 35 elements prints 40. The size test comes first because front()
    // needs a non-empty value.
    out << result.componentType << " " << where << " " << result.field << ": "
        << (result.value.size() > 0 && result.value.front().is_array() ? result.value.front().size()
                                                                       : result.value.size())
        << " points\n";
  }
  engine::Object::Destroy(simulatorObject);
  engine::Object::Destroy(testRacer);
  engine::Object::Destroy(levelRoot);

  // Writes to the resolved target, since renaming over `file` would replace a symbolic link with a
  // plain file.
  if (!WriteWhole(target, text.dump(1) + "\n")) {
    out << "jump-paths: cannot write " << file.string() << "\n";
    return 1;
  }
  out << "jump-paths: " << written << " of " << results.size() << " paths written to " << file.string() << "\n";
  return 0;
}
