#include "race/level/CourseMeshCache.h"

#include <algorithm>
#include <list>
#include <string>
#include <utility>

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

}  // namespace

std::shared_ptr<engine::NavMesh> CourseMeshCache::Get(const std::vector<engine::NavMeshBuildSource>& sources) {
  std::string key = KeyOf(sources);
  std::list<Entry>& entries = Entries();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.key == key; });
  if (found != entries.end()) {
    entries.splice(entries.begin(), entries, found);
    return entries.front().mesh;
  }
  std::shared_ptr<engine::NavMesh> mesh = engine::NavMesh::Build(sources);
  if (!mesh) return nullptr;
  entries.push_front(Entry{std::move(key), mesh});
  if (entries.size() > capacity) entries.pop_back();
  return mesh;
}

void CourseMeshCache::Clear() { Entries().clear(); }
