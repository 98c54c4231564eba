/*
 * Runs two coroutines, where Probe restarts Calculate every half second, so a search that takes
 * longer is dropped and begun afresh from the player's new position.
 */
#include "race/devtools/test.h"

void test::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("agent", agent);
  visitor.Field("player", player);
  visitor.Field("finishPosition", finishPosition);
}

void test::Start() { StartCoroutine(Probe()); }

engine::Routine test::Probe() {
  while (true) {
    if (calculate) StopCoroutine(calculate);
    calculate = StartCoroutine(Calculate());
    co_await engine::WaitForSeconds{0.5f};
  }
}

engine::Routine test::Calculate() {
  engine::NavMeshAgent* probe = agent.Get();
  if (!probe || !player || !finishPosition) co_return;
  probe->Warp(player->Position());
  // A refused destination ends this calculation and leaves the previous corners in `path`.
  if (!probe->SetDestination(finishPosition->Position())) co_return;
  co_await engine::WaitUntil{[this] {
    // The agent is looked up again at each check because it may be destroyed during the wait; its
    // loss ends the wait.
    const engine::NavMeshAgent* a = agent.Get();
    return !a || (!a->PathPending() && a->HasPath());
  }};
  if (const engine::NavMeshAgent* a = agent.Get()) path = a->Path().Corners();
}
