/*
 * Joins an issue's parts into one line, leaving out empty ones; a field appears only with its
 * component.
 */
#include "race/levelcheck/LevelIssue.h"

std::string LevelIssue::ToString() const {
  std::string text = level;
  if (!piece.empty()) text += ": " + piece;
  if (!component.empty()) text += (piece.empty() ? ": " : " ") + component + (field.empty() ? "" : "." + field);
  return text + ": " + message;
}
