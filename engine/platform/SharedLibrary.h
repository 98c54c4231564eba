#pragma once

#include <string>
#include <string_view>

namespace engine {

/// A shared library opened while the program runs rather than when it starts, and kept open for the rest of the
/// process: a library that only some runs need (video, HTTP, the window) is then mapped by those runs alone.
class SharedLibrary {
 public:
  /// Opens `soname`; `what` names the library in errors ("cannot load <what>: <reason>").
  SharedLibrary(const char* soname, std::string_view what);

  /// Whether the library opened and every function resolved so far was found.
  bool Ok() const { return error.empty(); }
  /// Why not, as "cannot load <what>: <reason>"; the first failure is kept. Empty while `Ok()`.
  const std::string& Error() const { return error; }

  /// Sets `function` to the library's function `name`, or to null (and fails `Ok()`) when it has none or did not
  /// open. Returns whether it was found.
  template <class Function>
  bool Resolve(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(Find(name));
    return function != nullptr;
  }

 private:
  void* Find(const char* name);

  void* handle = nullptr;
  std::string soname;
  std::string what;
  std::string error;
};

/// What loading a table of a library's functions gave: the whole table, or why it could not be had.
template <class Table>
struct LoadedFunctions {
  Table table;
  std::string error;  ///< Empty when `table` is whole.

  /// The table, or null with `why` set to the failure.
  const Table* Get(std::string& why) const {
    if (!error.empty()) {
      why = error;
      return nullptr;
    }
    return &table;
  }
};

}  // namespace engine
