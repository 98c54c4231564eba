// Templates: loading a 200-object template from its JSON file, and instantiating it (every object with a component
// whose fields include references remapped into the copy).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/json/Json.h"

namespace {

// Writes a template to disk as JSON and times two paths over it: reading it through Resources and
// copying it with Instantiate. TemplateText stores component fields under the same names that
// Describe hands to the visitor, so renaming a field means changing both places. Fixture puts the
// file in place, makes its registry the current one and points Resources at the folder, so each
// benchmark creates one before it loads "Big". Registry and root are set through static calls, and
// a second Fixture alive at the same time would replace the first one's.
class BenchPart : public engine::Behaviour {
  ENGINE_TYPE(BenchPart)
  void Describe(engine::FieldVisitor& visitor) override {
    visitor.Field("speed", speed);
    visitor.Field("label", label);
    visitor.Field("offset", offset);
    visitor.Field("target", target);
    visitor.Field("neighbours", neighbours);
  }
  float speed = 1.0f;
  std::string label;
  engine::Vector3 offset;
  engine::ObjectRef<engine::Transform> target;
  std::vector<engine::ObjectRef<BenchPart>> neighbours;
};

constexpr int groups = 10;
// Counts the root as well, so 200 - 1 - 10 leaves 189 for the leaf loop. Both benchmarks also use
// it to turn iterations into objects.
constexpr int objects = 200;

/// A root, 10 groups below it and 189 leaves spread over the groups: 200 objects, each with a BenchPart whose
/// references point at its group, its siblings and the root.
std::string TemplateText() {
  using engine::Json;
  // The index makes the values differ between parts: index 3 gives speed 1.5, label "part 3" and
  // an offset x of 3.
  auto part = [](int index, const std::string& target, std::vector<std::string> neighbours) {
    Json fields = {{"speed", 0.5 * index},
                   {"label", "part " + std::to_string(index)},
                   {"offset", {{"x", index}, {"y", 0}, {"z", 1}}},
                   {"target", target},
                   {"neighbours", neighbours}};
    return Json::array({Json{{"type", "BenchPart"}, {"fields", fields}}});
  };
  Json root = {{"$type", "Template"}, {"components", part(0, "", {})}, {"children", Json::array()}};
  for (int g = 0; g < groups; ++g) {
    const std::string group = "G" + std::to_string(g);
    root["children"].push_back({{"name", group}, {"components", part(g, "", {""})}, {"children", Json::array()}});
  }
  for (int leaf = 0; leaf < objects - 1 - groups; ++leaf) {
    // Deals the leaves out in turn: the 189 leaves give G0 to G8 19 each and G9 18.
    const int g = leaf % groups;
    const std::string group = "G" + std::to_string(g);
    const std::string name = "L" + std::to_string(leaf);
    Json& children = root["children"][g]["children"];
    std::vector<std::string> neighbours{group};
    // Has to run before this leaf is pushed, while back() is still the previous sibling. Leaf 23
    // goes to G3 after L13, so its neighbours are "G3" and "G3/L13"; the first leaf of a group has
    // only the group.
    if (!children.empty()) neighbours.push_back(group + "/" + children.back()["name"].get<std::string>());
    children.push_back({{"name", name},
                        {"transform", {{"localPosition", {{"x", leaf}, {"y", 1}, {"z", 2}}}}},
                        {"components", part(leaf, group, neighbours)}});
  }
  return root.dump();
}

/// An engine, a registry with BenchPart and an assets folder holding "Big" (the 200-object template).
struct Fixture {
  Fixture() {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "leaprun-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before anything loads it.
    std::ofstream(folder / "Big.json") << TemplateText();
    engine::EngineTypes::Register(registry);
    registry.Register<BenchPart>();
    engine::TypeRegistry::SetCurrent(&registry);
    engine::Resources::SetRoot(folder);
  }
  ~Fixture() {
    engine::Resources::ResetForTests();
    // Clears the pointer while the registry still exists; the members are destroyed only after
    // this body has run.
    engine::TypeRegistry::SetCurrent(nullptr);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  engine::Engine engine;
  engine::TypeRegistry registry;
};

void BM_InstantiateTemplate200(benchmark::State& state) {
  Fixture fixture;
  auto loaded = engine::Resources::LoadChecked<engine::Template>("Big");
  for (auto _ : state) {
    engine::GameObject* copy = engine::Instantiate(*loaded);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    // Removes the copy and steps a frame off the clock, so that copies do not pile up in the
    // engine and slow later iterations.
    engine::Object::DestroyImmediate(copy);
    fixture.engine.Step();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

void BM_LoadTemplate200(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) {
    // The returned handle is a temporary, so letting go of it falls inside the timed part too.
    benchmark::DoNotOptimize(engine::Resources::LoadChecked<engine::Template>("Big"));
    state.PauseTiming();
    engine::Resources::SetRoot(fixture.folder);  // forgets the cached template
    fixture.engine.Step();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_LoadTemplate200)->Unit(benchmark::kMicrosecond);

}  // namespace
