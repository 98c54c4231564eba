#include "race/level/NavMeshManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/physics/BoxCollider.h"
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
    run_ = StartCoroutine(SetRanks());
  } else if (engine::Time::CurrentTime() - lastCalculateTime > maxCalculateTime) {
    if (run_) StopCoroutine(run_);
    lastUpdateFinished = true;
    run_ = StartCoroutine(SetRanks());
  }
}

engine::Routine NavMeshManager::SetRanks() {
  lastUpdateFinished = false;
  lastCalculateTime = engine::Time::CurrentTime();
  RankPathProbe* probe = Probe();
  for (const auto& entry : players) {
    Controller* racer = entry.Get();
    if (!racer || !racer->isGamePlaying) continue;
    const engine::Vector3 position = racer->GetTransform()->Position();
    probe->Warp(engine::Vector3(position.x, position.y, 1.0f));
    if (!probe->IsOnNavMesh()) break;
    if (!probe->SetDestination(finishPosition)) continue;
    while (probe->PathPending() || !probe->HasPath()) co_await engine::NextFrame{};

    std::vector<engine::Vector3> corners = probe->Corners();
    racer = entry.Get();  // destroyed while the path was pending?
    if (!racer) continue;
    for (RankData& data : ranks) {
      if (data.playerMotor.Get() != racer) continue;
      data.distance = GetPathDistance(corners);
      data.lapCount = racer->currentLapCount;
      break;
    }
    racer->UpdatePlayerPath(std::move(corners));
  }

  SortRanks();
  for (size_t i = 0; i < ranks.size(); ++i) {
    if (Controller* racer = ranks[i].playerMotor.Get()) racer->UpdateRank(static_cast<int>(i) + 1);
  }
  if (RankingManager* display = RankingManager::Instance()) display->SetRanking();
  lastUpdateFinished = true;
}

void NavMeshManager::SortRanks() {
  std::stable_sort(ranks.begin(), ranks.end(), [](const RankData& a, const RankData& b) {
    if (a.lapCount != b.lapCount) return a.lapCount > b.lapCount;
    return a.distance < b.distance;
  });
}

float NavMeshManager::GetPathDistance(const std::vector<engine::Vector3>& corners) {
  float total = 0.0f;
  for (size_t i = 0; i + 1 < corners.size(); ++i) total += (corners[i + 1] - corners[i]).Magnitude();
  return total;
}

engine::Routine NavMeshManager::HoldNavAgent() {
  co_await engine::WaitForSeconds{1.0f};
  if (engine::GameObject* holder = parentAgent.Get()) holder->SetActive(true);
  if (engine::NavMeshAgent* probe = agent.Get()) probe->SetEnabled(true);
}
