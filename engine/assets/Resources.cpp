/*
 * Finds asset files by resource path, loads them through the loader of the requested kind and
 * caches the result. LoadAsset is the centre: it normalises the path, tries the cache, refuses
 * cycles and excessive nesting, then finds the file and calls the loader, which may come back into
 * LoadAsset for the assets it depends on. All of this shares one State without locking.
 * UnloadUnusedAssets later drops what only the cache still holds.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/diagnostics/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

using CacheKey = std::pair<std::string, std::string>;  // kind, resource path

struct State {
  // Empty until SetRoot or the first call of Root, which fills in the default.
  std::optional<fs::path> root;
  // The kind is part of the key, so one path can be cached once per kind.
  std::map<CacheKey, std::shared_ptr<Asset>> cache;
  // Holds the keys of the loads now in progress, outermost to innermost; its size is therefore the
  // nesting depth.
  std::set<CacheKey> loading;
};

State& GetState() {
  static State state;
  return state;
}

fs::path DefaultRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* configured = std::getenv("LEAPRUN_ASSETS_DIR"); configured && *configured) return configured;
  // engine/assets/Resources.cpp -> the source tree's assets folder.
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

/// Checks a resource path: relative, '/'-separated, no empty, "." or ".." segment, no backslash or NUL. A folder
/// may be empty (the root) and may end in '/'.
std::string Normalize(std::string_view path, bool isFolder) {
  std::string normal(path);
  // Drops a single slash: "Configs/" becomes "Configs", while "Configs//" keeps an empty last
  // segment and is refused below.
  if (isFolder && !normal.empty() && normal.back() == '/') normal.pop_back();
  auto refuse = [&](const char* why) -> std::string {
    throw AssetError(std::string(path), "", "resource path '" + std::string(path) + "' refused: " + why);
  };
  if (normal.empty()) return isFolder ? normal : refuse("empty");
  if (normal.find('\\') != std::string::npos || normal.find('\0') != std::string::npos) {
    return refuse("it holds a backslash or NUL");
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t end = normal.find('/', start);
    // For "Windows/PopUpWindow" the first segment ends at 7 and the next starts at 8. A leading
    // '/' makes the first segment empty, which is how absolute paths of that form are refused.
    const std::string_view segment =
        std::string_view(normal).substr(start, end == std::string::npos ? end : end - start);
    if (segment.empty() || segment == "." || segment == "..") return refuse("it must be relative, without '.' or '..'");
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return normal;
}

/// Removes the loading mark of an asset when its load ends, also by an exception.
class LoadingMark {
 public:
  LoadingMark(std::set<CacheKey>& loading, CacheKey key) : loading_(loading), key_(std::move(key)) {
    // Inserts the member, since the parameter has been moved from.
    loading_.insert(key_);
  }
  ~LoadingMark() { loading_.erase(key_); }
  LoadingMark(const LoadingMark&) = delete;
  LoadingMark& operator=(const LoadingMark&) = delete;

 private:
  std::set<CacheKey>& loading_;
  CacheKey key_;
};

/// Collects the template roots that components of the scene refer to.
class TemplateUseFinder final : public FieldVisitor {
 public:
  void Visit(std::string_view /*name*/, const FieldType& type, void* field) override {
    type.ForEachReference(field, [this](Object* target) {
      // A reference may name an object or one of its components; both lead to the owning object. A
      // null target falls through both casts, and PrototypeRootOf answers null for it.
      const GameObject* object = dynamic_cast<GameObject*>(target);
      if (!object) {
        if (auto* component = dynamic_cast<Component*>(target)) object = component->GetGameObject();
      }
      if (GameObject* root = Template::PrototypeRootOf(object)) roots.insert(root);
    });
  }
  std::unordered_set<const GameObject*> roots;
};

}  // namespace

void Resources::SetRoot(fs::path root) {
  State& state = GetState();
  // Cached paths are relative to the old root, so they would name the wrong files under the new
  // one. Assets held elsewhere live on through their own handles.
  state.cache.clear();
  state.root = std::move(root);
}

const fs::path& Resources::Root() {
  State& state = GetState();
  if (!state.root) state.root = DefaultRoot();
  return *state.root;
}

std::optional<fs::path> Resources::FindFile(std::string_view path, bool (*accepts)(const fs::path&)) {
  const fs::path wanted = Root() / Normalize(path, false);
  const fs::path folder = wanted.parent_path();
  // The whole last segment is compared with the file's stem, so "Level.1" finds "Level.1.json".
  const std::string stem = wanted.filename().string();
  std::error_code error;
  std::optional<fs::path> best;
  // With an error code, a missing folder ends the loop at once and gives no file instead of an
  // exception.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const fs::path& file = it->path();
    if (file.stem().string() != stem || !accepts(file)) continue;
    // Directory order is unspecified, so the smallest name is chosen: "icon.jpg" wins over
    // "icon.png" when both are accepted.
    if (!best || file.filename().string() < best->filename().string()) best = file;
  }
  return best;
}

std::vector<std::string> Resources::List(std::string_view folder, bool (*accepts)(const fs::path&)) {
  const fs::path& root = Root();
  const fs::path base = root / Normalize(folder, true);
  std::set<std::string> paths;
  std::error_code error;
  for (fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error) || !accepts(it->path())) continue;
    const fs::path relative = it->path().lexically_relative(root);
    // "Windows/PopUpWindow.json" becomes "Windows/PopUpWindow", with '/' on every platform. The
    // set merges files that differ only in extension.
    paths.insert((relative.parent_path() / relative.stem()).generic_string());
  }
  return {paths.begin(), paths.end()};
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view kind, std::string_view path, Accepts accepts,
                                            Loader load) {
  State& state = GetState();
  const std::string normal = Normalize(path, false);
  CacheKey key(std::string(kind), normal);
  if (const auto it = state.cache.find(key); it != state.cache.end()) {
    // A cached asset that is no longer valid is dropped and loaded afresh.
    if (it->second->IsValid()) return it->second;
    state.cache.erase(it);
  }
  // An asset enters the cache only after its loader returns, so if A uses B and B uses A, the
  // second request for A misses the cache but finds the mark.
  if (state.loading.contains(key)) {
    throw AssetError(normal, "", "'" + normal + "' is used by itself (a cycle of templates)");
  }
  if (state.loading.size() >= maxNestedLoads) {
    throw AssetError(normal, "",
                     "'" + normal + "' is used by assets nested deeper than " + std::to_string(maxNestedLoads));
  }
  const std::optional<fs::path> file = FindFile(normal, accepts);
  if (!file) {
    throw AssetError(normal, "", "no " + std::string(kind) + " asset '" + normal + "' in " + Root().string(),
                     AssetError::Reason::Missing);
  }
  AssetSource source{*file, normal, file->stem().string()};
  std::shared_ptr<Asset> asset;
  {
    // Takes a copy of the key, which is still needed for the cache entry. The mark is gone before
    // that entry is made, and also when the loader throws.
    LoadingMark mark(state.loading, key);
    asset = load(source);
  }
  if (!asset) {
    // A null result means another class, which Load passes over silently, unlike a broken file.
    throw AssetError(source.Label(), "", source.Label() + " is not a " + std::string(kind) + " asset",
                     AssetError::Reason::WrongClass);
  }
  asset->name_ = source.name;
  asset->path_ = normal;
  state.cache.insert_or_assign(std::move(key), asset);
  return asset;
}

void Resources::UnloadUnusedAssets() {
  State& state = GetState();
  while (true) {
    TemplateUseFinder finder;
    if (Engine::HasCurrent()) {
      for (GameObject* object : Engine::Current().AllObjects()) {
        // Prototypes are not users: otherwise a template with references into its own tree would
        // keep itself loaded.
        if (Template::IsPrototypeHolder(object) || Template::PrototypeRootOf(object)) continue;
        for (Component* component : object->Components()) component->Describe(finder);
      }
    }
    bool dropped = false;
    for (auto it = state.cache.begin(); it != state.cache.end();) {
      const auto* loadedTemplate = dynamic_cast<const Template*>(it->second.get());
      const bool referenced = loadedTemplate && finder.roots.contains(loadedTemplate->Root());
      // A count of 1 is the cache's own handle. If A holds B and B comes first in the map, B has 2
      // and stays while A goes; the next pass finds B at 1 and drops it, hence the outer loop.
      if (it->second.use_count() == 1 && !referenced) {
        it = state.cache.erase(it);
        dropped = true;
      } else {
        ++it;
      }
    }
    if (!dropped) break;
  }
}

void Resources::ResetForTests() {
  State& state = GetState();
  state.cache.clear();
  // The next call of Root works out the default again, reading the environment anew.
  state.root.reset();
}

void Resources::ReportError(const AssetError& error) { Log::Error(error.what()); }

}  // namespace engine
