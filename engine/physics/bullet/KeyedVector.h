#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

/// Values kept contiguous in ascending key order, for lists that are walked every step and changed rarely. Keys are
/// handed out in ascending order, so adding one is an append; finding one is a binary search.
///
/// Adding or removing invalidates references and indices; a walk that may change the list goes by key (`After`).
template <class Key, class Value>
class KeyedVector {
 public:
  struct Entry {
    Key key;
    Value value;
  };

  /// The value under `key`, made default when missing.
  Value& operator[](Key key) {
    auto it = LowerBound(key);
    if (it == entries.end() || it->key != key) it = entries.insert(it, Entry{key, Value{}});
    return it->value;
  }

  Value* Find(Key key) {
    auto it = LowerBound(key);
    return it != entries.end() && it->key == key ? &it->value : nullptr;
  }
  const Value* Find(Key key) const { return const_cast<KeyedVector*>(this)->Find(key); }

  void Erase(Key key) {
    auto it = LowerBound(key);
    if (it != entries.end() && it->key == key) entries.erase(it);
  }

  /// The first entry whose key is above `key`, or null.
  Entry* After(Key key) {
    auto it =
        std::upper_bound(entries.begin(), entries.end(), key, [](Key k, const Entry& entry) { return k < entry.key; });
    return it == entries.end() ? nullptr : &*it;
  }

  std::size_t Size() const { return entries.size(); }
  Entry& At(std::size_t index) { return entries[index]; }

  auto begin() { return entries.begin(); }
  auto end() { return entries.end(); }
  auto begin() const { return entries.begin(); }
  auto end() const { return entries.end(); }

 private:
  typename std::vector<Entry>::iterator LowerBound(Key key) {
    if (!entries.empty() && entries.back().key < key) return entries.end();
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const Entry& entry, Key k) { return entry.key < k; });
  }

  std::vector<Entry> entries;
};

}  // namespace engine
