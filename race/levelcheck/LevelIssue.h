#pragma once

#include <string>

/// One thing wrong with a level, named by the piece (the object's path from the level's root), the component and the
/// field it concerns; component and field are empty for problems of the level as a whole.
struct LevelIssue {
  std::string level;
  std::string piece;
  std::string component;
  std::string field;
  std::string message;

  /// "Levels/Map03: Pads/Jump1 Trampoline.jumpPower: 75 is outside 0..60".
  std::string ToString() const;
};
