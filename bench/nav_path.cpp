// One path query on a race-sized navigation mesh: a 240-unit course with a serpentine of walls and scattered blocks,
// queried from racer positions spread along it to the finish at its far end.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace {

using engine::Matrix4x4;
using engine::NavMesh;
using engine::NavMeshArea;
using engine::NavMeshBuildSource;
using engine::NavMeshPath;
using engine::Vector3;

NavMeshBuildSource Block(float x, float y, float width, float height) {
  return NavMeshBuildSource::Box(Matrix4x4::Translate({x, y, 0}), Vector3::zero, {width, height, 2},
                                 NavMeshArea::NotWalkable);
}

std::shared_ptr<NavMesh> Course() {
  std::vector<NavMeshBuildSource> sources;
  // Walls hanging from the top and standing on the bottom in turn, every 20 units.
  for (int i = 0; i < 11; ++i) {
    float x = 20.0f + 20.0f * static_cast<float>(i);
    sources.push_back(i % 2 == 0 ? Block(x, 24, 2, 32) : Block(x, 16, 2, 32));
  }
  // Small platforms between them.
  for (int i = 0; i < 60; ++i) {
    float x = 6.0f + 4.0f * static_cast<float>(i);
    float y = 6.0f + static_cast<float>((i * 7) % 28);
    sources.push_back(Block(x, y, 1.5f, 0.5f));
  }
  // The course outline: ground, ceiling and end walls.
  sources.push_back(Block(120, -1, 244, 2));
  sources.push_back(Block(120, 41, 244, 2));
  sources.push_back(Block(-1, 20, 2, 40));
  sources.push_back(Block(241, 20, 2, 40));
  engine::NavMeshBuildSettings settings;
  settings.planeMargin = 0.0f;
  return NavMesh::Build(sources, settings);
}

void BM_NavPathQuery(benchmark::State& state) {
  auto mesh = Course();
  if (!mesh) {
    state.SkipWithError("the navigation mesh was not built");
    return;
  }
  std::vector<Vector3> racers;
  for (int i = 0; i < 16; ++i)
    racers.emplace_back(5.0f + 14.0f * static_cast<float>(i), i % 2 == 0 ? 3.0f : 37.0f, 1.0f);
  const Vector3 finish(236, 20, 0);
  NavMeshPath path;
  std::size_t next = 0;
  float total = 0.0f;
  for (auto _ : state) {
    mesh->CalculatePath(racers[next], finish, path);
    total += path.Length();
    benchmark::DoNotOptimize(total);
    next = (next + 1) % racers.size();
  }
  state.counters["polygons"] = static_cast<double>(mesh->PolygonCount());
}
BENCHMARK(BM_NavPathQuery)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuild(benchmark::State& state) {
  for (auto _ : state) {
    auto mesh = Course();
    benchmark::DoNotOptimize(mesh);
  }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
