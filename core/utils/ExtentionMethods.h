#pragma once

#include "core/numbers/BigInteger.h"
#include "core/utils/IDeepCopy.h"
#include "engine/math/Color.h"
#include "engine/random/Random.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Corvane::Core {
/// Small helpers shared by the framework, the UI kit and the rewards SDK. The random ones draw from the engine's
/// one seeded random service, so a seeded run repeats them; main thread only.
class ExtentionMethods {
 public:
  /// Shuffles in place: for n from the count down to 2, swaps the element at a uniform k in [0, n) with the
  /// one at n - 1. Fewer than two elements are left alone, without a draw.
  template <class T>
  static void Shuffle(std::span<T> items) {
    for (std::size_t n = items.size(); n >= 2; --n) {
      const auto k = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(n)));
      std::swap(items[k], items[n - 1]);
    }
  }

  template <class T>
  static void Shuffle(std::vector<T>& items) {
    Shuffle(std::span<T>(items));
  }

  /// A uniformly chosen element: the sequence is counted, then walked again to the drawn position. An empty
  /// sequence (or one that yields fewer elements the second time) gives its first element, or a default value.
  template <std::ranges::forward_range Range>
  static std::ranges::range_value_t<Range> Random(Range&& sequence) {
    using Value = std::ranges::range_value_t<Range>;
    const auto count = static_cast<int>(std::ranges::distance(sequence));
    const int k = engine::Random::Range(0, count);
    int position = 0;
    for (auto&& item : sequence) {
      if (position++ == k) return item;
    }
    auto first = std::ranges::begin(sequence);
    return first == std::ranges::end(sequence) ? Value{} : Value(*first);
  }

  /// A new list of each item's DeepCopy(), in order. An empty item is an error (std::invalid_argument).
  template <class T>
  requires std::is_base_of_v<IDeepCopy<T>, T>
  static std::vector<std::shared_ptr<T>> DeepCopy(const std::vector<std::shared_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> copies;
    copies.reserve(list.size());
    for (const auto& item : list) {
      if (!item) throw std::invalid_argument("DeepCopy of a list with an empty item");
      copies.push_back(item->DeepCopy());
    }
    return copies;
  }

  /// Every item of `source` after all of its dependencies, depth first in source order. Empty dependency
  /// entries are passed over. A cycle is cut where it is found, or with `throwOnCycle` is an error
  /// (std::runtime_error "Cyclic dependency found"; no partial result).
  template <class T, class Hash = std::hash<T>>
  static std::vector<T> TopologicalSort(const std::vector<T>& source,
                                        const std::function<std::vector<T>(const T&)>& dependencies,
                                        bool throwOnCycle) {
    std::vector<T> sorted;
    std::unordered_set<T, Hash> visited;
    std::unordered_set<T, Hash> finished;
    std::function<void(const T&)> visit = [&](const T& item) {
      if (visited.contains(item)) {
        if (throwOnCycle && !finished.contains(item)) throw std::runtime_error("Cyclic dependency found");
        return;
      }
      visited.insert(item);
      if (dependencies) {
        for (const T& dependency : dependencies(item)) {
          if constexpr (requires { dependency == nullptr; }) {
            if (dependency == nullptr) continue;
          }
          visit(dependency);
        }
      }
      finished.insert(item);
      sorted.push_back(item);
    };
    for (const T& item : source) visit(item);
    return sorted;
  }

  /// A lazy sequence of each link's value, in order (links of LinkTo<T>, or pointers to them: a missing link
  /// gives null). The links must outlive the sequence.
  template <std::ranges::viewable_range Links>
  static auto GetValues(Links&& links) {
    return std::views::all(std::forward<Links>(links)) | std::views::transform([](const auto& link) {
             if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(link)>>)
               return link != nullptr ? link->Value() : decltype(link->Value()){};
             else
               return link.Value();
           });
  }

  /// Neither NaN nor infinite.
  static bool IsValid(float number);

  /// from2 + (value - from1) / (to1 - from1) * (to2 - from2) in 32-bit floats (from1 == to1 gives an
  /// infinite or NaN result).
  static float Remap(float value, float from1, float to1, float from2, float to2);
  static float Remap(std::int32_t value, float from1, float to1, float from2, float to2);

  static engine::Color SetAlpha(engine::Color color, float alpha);

  /// Puts the text on the system clipboard, through the platform.
  static void CopyToClipboard(std::string_view text);

  /// The path without the extension of its last segment (from its last "."). A last segment without a dot or
  /// ending in one, and an empty path, come back unchanged. Both "/" and "\" separate segments.
  static std::string RemoveExtention(std::string_view path);

  /// a ÷ b as a 32-bit float with `precision` steps: 0 when b is 0, otherwise (a × precision ÷ b, truncated)
  /// ÷ precision.
  static float DivideFloat(const BigInteger& a, const BigInteger& b, std::int32_t precision);

  /// baseValue × (c^exponent ÷ precision^exponent, truncated) with c = coefficient × precision truncated.
  /// A negative exponent is an error (std::out_of_range).
  static BigInteger BigPow(float coefficient, const BigInteger& baseValue, std::int32_t exponent,
                           std::int32_t precision);
};
}  // namespace Corvane::Core
