#include "race/level/CourseMeshCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "engine/platform/Application.h"
#include "race/level/CourseMeshFile.h"

namespace {

/// A kept mesh and the exact bytes of the sources it was built from.
struct Entry {
  std::string key;
  std::shared_ptr<engine::NavMesh> mesh;
};

/// Most recently used first.
std::list<Entry>& Entries() {
  static std::list<Entry> entries;
  return entries;
}

template <class T>
void Append(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// Every value that goes into a build, so two keys are equal exactly when the builds would be.
std::string KeyOf(const std::vector<engine::NavMeshBuildSource>& sources) {
  std::string key;
  const engine::NavMeshBuildSettings settings;
  for (float value : {settings.agentRadius, settings.cellSize, settings.planeDepth, settings.planeMargin,
                      settings.minRegionArea, settings.sampleDistance})
    Append(key, value);
  for (const engine::NavMeshBuildSource& source : sources) {
    Append(key, source.shape);
    Append(key, source.area);
    for (int i = 0; i < 16; ++i) Append(key, source.localToWorld.m[i]);
    Append(key, source.center);
    Append(key, source.size);
    Append(key, source.vertices.size());
    for (const engine::Vector3& vertex : source.vertices) Append(key, vertex);
    Append(key, source.indices.size());
    for (int index : source.indices) Append(key, index);
  }
  return key;
}

/// The running program's size and modification time: a mesh kept by another build of the program, whose mesh
/// builder may differ, is built again.
const std::string& ProgramStamp() {
  static const std::string stamp = [] {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    std::string bytes = program.string();
    Append(bytes, fs::file_size(program, error));
    Append(bytes, fs::last_write_time(program, error).time_since_epoch().count());
    return bytes;
  }();
  return stamp;
}

/// The mesh kept in the data folder for `key`, or null.
std::shared_ptr<engine::NavMesh> Load(const std::string& path, const std::string& key) {
  std::optional<std::vector<unsigned char>> data = CourseMeshFile::Read(path, key);
  if (!data) return nullptr;
  return engine::NavMesh::FromData(*data);
}

}  // namespace

std::string CourseMeshCache::Folder() { return engine::Application::PersistentDataPath() + "/CourseMeshes"; }

std::shared_ptr<engine::NavMesh> CourseMeshCache::Get(const std::vector<engine::NavMeshBuildSource>& sources) {
  std::string key = KeyOf(sources);
  std::list<Entry>& entries = Entries();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.key == key; });
  if (found != entries.end()) {
    entries.splice(entries.begin(), entries, found);
    return entries.front().mesh;
  }
  const std::string fileKey = ProgramStamp() + key;
  const std::string path = fmt::format("{}/{:016x}.navmesh", Folder(), CourseMeshFile::Hash(fileKey));
  std::shared_ptr<engine::NavMesh> mesh = Load(path, fileKey);
  if (!mesh) {
    mesh = engine::NavMesh::Build(sources);
    if (!mesh) return nullptr;
    CourseMeshFile::Write(path, fileKey, mesh->Data());
  }
  entries.push_front(Entry{std::move(key), mesh});
  if (entries.size() > capacity) entries.pop_back();
  return mesh;
}

void CourseMeshCache::Clear() { Entries().clear(); }
