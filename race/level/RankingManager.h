#pragma once

#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "race/level/RankItem.h"

class Controller;

/// The in-race ranking display: row k shows the racer in rank k + 1. The latest created display is `Instance()`.
/// Rows are looked up with a bound check: a rank without a row is logged and skipped.
class RankingManager : public engine::Behaviour {
  ENGINE_TYPE(RankingManager)

  static RankingManager* Instance() { return instance_.Get(); }

  /// The rows in rank order (the shipped display has sixteen, one per racer slot of the maps scene).
  std::vector<engine::ObjectRef<RankItem>> rankItems;
  /// The racers taken at the last refresh.
  std::vector<engine::ObjectRef<Controller>> players;

  void Awake() override { instance_ = this; }
  /// Resets every row and shows row i exactly when i < the race's racer count; a one-racer race shows none.
  void ResetRanking();
  /// Puts every taking-part racer with a rank of at least 1 on its row.
  void SetRanking();
  /// Hides every row: between races nothing is ranked.
  void HideRanking();
  /// Freezes the row of `rank` on the racer's final rank and name.
  void PlayerFinished(Controller& racer, int rank);
  /// Marks the row just below the last live position as eliminated.
  void EliminatePlayer();

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("rankItems", rankItems);
  }

 private:
  /// The row of 1-based `rank`, or null (logged) when there is none.
  RankItem* Row(int rank) const;

  static inline engine::ObjectRef<RankingManager> instance_;
};
