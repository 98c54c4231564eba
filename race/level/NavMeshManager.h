#pragma once

#include <memory>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "race/level/RankData.h"
#include "race/level/RankPathProbe.h"

class Controller;

/// The live race ranking of one level: for every racer still racing it measures the navigation path to the finish
/// with one probe agent, ranks the racers by laps completed (more first) and then by that length (shorter first),
/// hands each its rank and refreshes the ranking display. One run at a time; a run waits for each path, so it spans
/// several frames, and a run still going after `maxCalculateTime` is replaced by a fresh one. A racer whose race has
/// ended keeps the place the finish rules gave it.
class NavMeshManager : public engine::Behaviour {
  ENGINE_TYPE(NavMeshManager)

  /// The single probe used for every path query.
  engine::ObjectRef<engine::NavMeshAgent> agent;
  /// The object that carries the agent.
  engine::ObjectRef<engine::GameObject> parentAgent;
  /// One entry per racer, in the last published order.
  std::vector<RankData> ranks;
  /// No ranking run is in progress.
  bool lastUpdateFinished = true;
  /// Seconds after which a run still in progress is abandoned.
  float maxCalculateTime = 0.4f;
  /// Engine time at which the current run began.
  float lastCalculateTime = 0.0f;
  std::vector<engine::ObjectRef<Controller>> players;
  engine::Vector3 finishPosition = engine::Vector3::zero;

  /// Stores the racers and the finish point and adds one entry per racer (distance 0, its current laps). When the
  /// agent has no mesh yet, builds one of the course from the solid box colliders under the level root.
  void InitNavNesh(const std::vector<Controller*>& racers, const engine::Vector3& finish);
  /// Starts a ranking run when none is in progress, or replaces one that has run longer than `maxCalculateTime`.
  void UpdateRanks();
  /// The ranking run. Every racer's position is taken at the run's start, so that racers level with one another
  /// measure level, however many frames their path queries take.
  engine::Routine SetRanks();
  /// Publishes the ranks from the last measurements: racers whose place the finish rules have decided keep that
  /// place; the racers still racing take the other places in the order of `SortRanks`. Then refreshes the display.
  void PublishRanks();
  /// Sum of the straight distances between consecutive corners; 0 for fewer than two.
  static float GetPathDistance(const std::vector<engine::Vector3>& corners);
  /// Sorts `ranks` by laps (more first), then distance (shorter first), keeping the order of ties.
  void SortRanks();

  /// Replaces the agent as the path source (tests); null returns to the agent.
  void SetPathProbe(std::shared_ptr<RankPathProbe> probe) { probe_ = std::move(probe); }
  /// Started after a delay, nothing starts it: shows `parentAgent` and enables the agent after 1 s.
  engine::Routine HoldNavAgent();

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  RankPathProbe* Probe();
  void BuildCourseMesh();

  std::shared_ptr<RankPathProbe> probe_;
  std::unique_ptr<RankPathProbe> agentProbe_;
  engine::RoutineHandle run_;
};
