/*
 * Measures how far each racer still has to run and turns the results into published places. A run
 * begins in UpdateRanks, which lets one SetRanks coroutine work at a time; that coroutine moves a
 * single shared probe from racer to racer, waits for each path and stores its length in the ranks
 * list. PublishRanks then sorts the list, fits in the places already decided and passes the
 * outcome to the racers and the display. InitNavNesh has to come first, since it fills the racer
 * lists and sets the finish point.
 */
#include "race/level/NavMeshManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/physics/BoxCollider.h"
#include "race/flow/GameManager.h"
#include "race/level/CourseMeshCache.h"
#include "race/level/Level.h"
#include "race/level/RankingManager.h"
#include "race/racer/Controller.h"

namespace {

/// The level's navigation agent as the ranking's probe.
class AgentProbe final : public RankPathProbe {
 public:
  explicit AgentProbe(engine::ObjectRef<engine::NavMeshAgent> agent) : agent_(agent) {}
  void Warp(const engine::Vector3& position) override {
    if (engine::NavMeshAgent* agent = agent_.Get()) agent->Warp(position);
  }
  bool IsOnNavMesh() const override { return agent_ && agent_->IsOnNavMesh(); }
  bool SetDestination(const engine::Vector3& target) override { return agent_ && agent_->SetDestination(target); }
  bool PathPending() const override { return agent_ && agent_->PathPending(); }
  bool HasPath() const override { return agent_ && agent_->HasPath(); }
  std::vector<engine::Vector3> Corners() const override {
    return agent_ ? agent_->Path().Corners() : std::vector<engine::Vector3>{};
  }

 private:
  engine::ObjectRef<engine::NavMeshAgent> agent_;
};

}  // namespace

void NavMeshManager::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("agent", agent);
  visitor.Field("parentAgent", parentAgent);
  visitor.Field("maxCalculateTime", maxCalculateTime);
}

RankPathProbe* NavMeshManager::Probe() {
  if (probe_) return probe_.get();
  // The adapter is built on first use and then kept, so it stays bound to the agent set at that
  // moment.
  if (!agentProbe_) agentProbe_ = std::make_unique<AgentProbe>(agent);
  return agentProbe_.get();
}

void NavMeshManager::InitNavNesh(const std::vector<Controller*>& racers, const engine::Vector3& finish) {
  players.clear();
  for (Controller* racer : racers) {
    players.emplace_back(racer);
    RankData data;
    data.playerMotor = racer;
    data.lapCount = racer ? racer->currentLapCount : 0;
    ranks.push_back(data);
  }
  finishPosition = finish;
  // With a substitute probe no mesh is built, so a probe handed in before this call spares the
  // level its course mesh.
  if (!probe_) BuildCourseMesh();
}

void NavMeshManager::BuildCourseMesh() {
  engine::NavMeshAgent* probe = agent.Get();
  if (!probe) return;
  if (probe->IsOnNavMesh() || probe->Warp(finishPosition)) return;  // it already has a mesh

  // The course is the air around the level's solid pieces: every solid box under the level root is an obstacle.
  engine::Transform* root = GetTransform()->Root();
  std::vector<engine::NavMeshBuildSource> sources;
  for (engine::BoxCollider* box : root->GetGameObject()->GetComponentsInChildren<engine::BoxCollider>()) {
    // Triggers don't block a body, so they must not become obstacles in the mesh.
    if (box->IsTrigger()) continue;
    sources.push_back(engine::NavMeshBuildSource::Box(box->GetTransform()->LocalToWorldMatrix(), box->Center(),
                                                      box->Size(), engine::NavMeshArea::NotWalkable));
  }
  if (sources.empty()) {
    engine::Log::Warning("level '{}' has no solid boxes to build its course mesh from", root->GetGameObject()->Name());
    return;
  }
  probe->SetNavMesh(CourseMeshCache::Get(sources));
}

void NavMeshManager::UpdateRanks() {
  if (lastUpdateFinished) {
    // The handle is kept so that a later call can stop this run if it takes too long.
    run_ = StartCoroutine(SetRanks());
  } else if (engine::Time::CurrentTime() - lastCalculateTime > maxCalculateTime) {
    // With the default limit of 0.4 s, a call 0.2 s into a run leaves it alone, while one 0.6 s in
    // replaces it. The old run must be stopped first, because both would move the same probe.
    if (run_) StopCoroutine(run_);
    lastUpdateFinished = true;
    run_ = StartCoroutine(SetRanks());
  }
}

engine::Routine NavMeshManager::SetRanks() {
  lastUpdateFinished = false;
  lastCalculateTime = engine::Time::CurrentTime();
  RankPathProbe* probe = Probe();
  struct Measured {
    engine::ObjectRef<Controller> racer;
    engine::Vector3 position;
  };
  std::vector<Measured> measured;
  for (const auto& entry : players) {
    Controller* racer = entry.Get();
    // Racers no longer playing are not measured, so their entries keep the last distance and lap
    // count.
    if (racer && racer->isGamePlaying) measured.push_back({entry, racer->GetTransform()->Position()});
  }
  for (const Measured& entry : measured) {
    // Only x and y come from the racer; the fixed depth of 1 keeps a racer's own depth out of the
    // path length.
    probe->Warp(engine::Vector3(entry.position.x, entry.position.y, 1.0f));
    // Off the mesh no path can be asked for, so measuring ends here; the run still publishes,
    // using earlier values for the racers left.
    if (!probe->IsOnNavMesh()) break;
    if (!probe->SetDestination(finishPosition)) continue;
    while (probe->PathPending() || !probe->HasPath()) co_await engine::NextFrame{};

    std::vector<engine::Vector3> corners = probe->Corners();
    // The reference is resolved again because frames may have passed since the snapshot.
    Controller* racer = entry.racer.Get();  // destroyed while the path was pending?
    if (!racer || !racer->isGamePlaying) continue;
    // Entries are matched by racer, not by index, because publishing reorders ranks while players
    // keeps its original order.
    for (RankData& data : ranks) {
      if (data.playerMotor.Get() != racer) continue;
      data.distance = GetPathDistance(corners);
      data.lapCount = racer->currentLapCount;
      break;
    }
    // The corners are moved away here, so the distance has to be computed before this.
    racer->UpdatePlayerPath(std::move(corners));
  }
  PublishRanks();
  lastUpdateFinished = true;
}

void NavMeshManager::PublishRanks() {
  SortRanks();
  const GameManager* manager = GameManager::Instance();
  // Places count from 1, hence the extra element; index 0 is unused.
  std::vector<bool> taken(ranks.size() + 1, false);
  std::vector<int> places(ranks.size(), 0);
  for (size_t i = 0; i < ranks.size(); ++i) {
    const Controller* racer = ranks[i].playerMotor.Get();
    const int place = racer && manager ? manager->GetFinishingPlace(*racer) : 0;
    // A place that is out of range or already claimed is not reserved; that racer is given a free
    // one below.
    if (place >= 1 && place < static_cast<int>(taken.size()) && !taken[static_cast<size_t>(place)]) {
      places[i] = place;
      taken[static_cast<size_t>(place)] = true;
    }
  }
  // Undecided racers fill the gaps in sorted order. If A, B, C, D are sorted so and C has finished
  // first, C holds 1 and A, B, D get 2, 3, 4. The result uses every place from 1 to the list size
  // once, which the reordering below relies on.
  int next = 1;
  for (size_t i = 0; i < ranks.size(); ++i) {
    if (places[i] != 0) continue;
    while (next < static_cast<int>(taken.size()) && taken[static_cast<size_t>(next)]) ++next;
    places[i] = next++;
  }
  for (size_t i = 0; i < ranks.size(); ++i) {
    Controller* racer = ranks[i].playerMotor.Get();
    if (!racer) continue;
    if (manager && manager->GetFinishingPlace(*racer) == places[i]) {
      racer->SetPlayerRank(places[i]);
    } else {
      racer->UpdateRank(places[i]);
    }
  }
  // The list keeps the published order, so that the next sort breaks ties the way this one was shown.
  std::vector<RankData> published(ranks.size());
  for (size_t i = 0; i < ranks.size(); ++i) published[static_cast<size_t>(places[i] - 1)] = ranks[i];
  ranks = std::move(published);
  // This comes after the racers have their ranks, because the display reads each racer's
  // playerRank and not this list.
  if (RankingManager* display = RankingManager::Instance()) display->SetRanking();
}

void NavMeshManager::SortRanks() {
  std::stable_sort(ranks.begin(), ranks.end(), [](const RankData& a, const RankData& b) {
    // Laps outweigh distance: a racer with 2 laps and 90 units to go is ahead of one with 1 lap
    // and 10 units.
    if (a.lapCount != b.lapCount) return a.lapCount > b.lapCount;
    return a.distance < b.distance;
  });
}

float NavMeshManager::GetPathDistance(const std::vector<engine::Vector3>& corners) {
  float total = 0.0f;
  // Writing i + 1 < size instead of i < size - 1 keeps an empty list from wrapping the unsigned
  // size. Segments of 5 and 6 units give 11.
  for (size_t i = 0; i + 1 < corners.size(); ++i) total += (corners[i + 1] - corners[i]).Magnitude();
  return total;
}

engine::Routine NavMeshManager::HoldNavAgent() {
  co_await engine::WaitForSeconds{1.0f};
  if (engine::GameObject* holder = parentAgent.Get()) holder->SetActive(true);
  if (engine::NavMeshAgent* probe = agent.Get()) probe->SetEnabled(true);
}
