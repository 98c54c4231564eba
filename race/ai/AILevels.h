#pragma once

/// The stored difficulty of the computer racers, shared by the whole game. One instance, created on first use of
/// `Instance()`; every property reads and writes the key-value store directly.
class AILevels {
 public:
  static AILevels& Instance();

  /// Read: the stored level (10 when absent) clamped to [10, the tuning value `AIMaxValue`]. Write: clamped to
  /// [10, 100] and stored, so a value above `AIMaxValue` reads back as `AIMaxValue`.
  int CurrentAILevel() const;
  void SetCurrentAILevel(int level);
  /// Step up after a win; 5 when absent.
  int IncreaseAmount() const;
  void SetIncreaseAmount(int amount);
  /// Step down after a loss; 5 when absent.
  int DecreaseAmount() const;
  void SetDecreaseAmount(int amount);
  /// The tuned start level has been applied; true only for a stored 1.
  bool AIStartValueTaken() const;
  void SetAIStartValueTaken(bool taken);

  /// After a normal race of the player: a win (rank 1) raises the level by `IncreaseAmount`, capped at
  /// `AIMaxValue`; any other rank lowers it by `DecreaseAmount`. Logs "current ai level: " with the stored level.
  void RaceFinished(int rank);

 private:
  AILevels() = default;
};
