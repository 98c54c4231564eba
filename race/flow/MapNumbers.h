#pragma once

#include <compare>

struct MapIndex;

/// A 1-based map number: the tuning map order, the per-map racer counts and the world-record table count maps this
/// way. Convert with `ToIndex()`; the two kinds never mix implicitly.
struct MapId {
  int value = 1;

  constexpr MapId() = default;
  constexpr explicit MapId(int id) : value(id) {}
  constexpr MapIndex ToIndex() const;
  friend constexpr auto operator<=>(MapId, MapId) = default;
};

/// A 0-based map number (the id − 1): indexes the level templates, the completed-map list, the personal records and
/// the world-record cards.
struct MapIndex {
  int value = 0;

  constexpr MapIndex() = default;
  constexpr explicit MapIndex(int index) : value(index) {}
  constexpr MapId ToId() const { return MapId(value + 1); }
  friend constexpr auto operator<=>(MapIndex, MapIndex) = default;
};

constexpr MapIndex MapId::ToIndex() const { return MapIndex(value - 1); }
