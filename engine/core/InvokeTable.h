#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;

/// The methods of one behaviour class that delayed calls and template-bound listeners reach by name. Built once per
/// class, as a function-local static:
///
///     const InvokeTable& Invokables() const override {
///       static const InvokeTable table = InvokeTable::Of<Racer>({{"ResetJump", &Racer::ResetJump}});
///       return table;
///     }
class InvokeTable {
 public:
  using Method = std::function<void(Behaviour&)>;

  InvokeTable() = default;

  template <class T>
  static InvokeTable Of(std::initializer_list<std::pair<std::string_view, void (T::*)()>> methods,
                        const InvokeTable* base = nullptr) {
    InvokeTable table;
    if (base) table.entries_ = base->entries_;
    for (const auto& entry : methods) {
      table.entries_.emplace_back(std::string(entry.first),
                                  [method = entry.second](Behaviour& self) { (static_cast<T&>(self).*method)(); });
    }
    return table;
  }

  /// The method registered under `name`, or null.
  const Method* Find(std::string_view name) const {
    // Newest first, so a derived class's entry hides its base's.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->first == name) return &it->second;
    }
    return nullptr;
  }

  static const InvokeTable& Empty() {
    static const InvokeTable empty;
    return empty;
  }

 private:
  std::vector<std::pair<std::string, Method>> entries_;
};

}  // namespace engine
