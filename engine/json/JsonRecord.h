#pragma once

#include <string_view>
#include <type_traits>

// Expands `macro(field)` for every argument; up to 256 arguments (C++20 __VA_OPT__ recursion).
#define ENGINE_RECORD_PARENS ()
#define ENGINE_RECORD_EXPAND(...) \
  ENGINE_RECORD_EXPAND4(ENGINE_RECORD_EXPAND4(ENGINE_RECORD_EXPAND4(ENGINE_RECORD_EXPAND4(__VA_ARGS__))))
#define ENGINE_RECORD_EXPAND4(...) \
  ENGINE_RECORD_EXPAND3(ENGINE_RECORD_EXPAND3(ENGINE_RECORD_EXPAND3(ENGINE_RECORD_EXPAND3(__VA_ARGS__))))
#define ENGINE_RECORD_EXPAND3(...) \
  ENGINE_RECORD_EXPAND2(ENGINE_RECORD_EXPAND2(ENGINE_RECORD_EXPAND2(ENGINE_RECORD_EXPAND2(__VA_ARGS__))))
#define ENGINE_RECORD_EXPAND2(...) \
  ENGINE_RECORD_EXPAND1(ENGINE_RECORD_EXPAND1(ENGINE_RECORD_EXPAND1(ENGINE_RECORD_EXPAND1(__VA_ARGS__))))
#define ENGINE_RECORD_EXPAND1(...) __VA_ARGS__
#define ENGINE_RECORD_FOR_EACH(macro, ...) \
  __VA_OPT__(ENGINE_RECORD_EXPAND(ENGINE_RECORD_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ENGINE_RECORD_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(ENGINE_RECORD_FOR_EACH_AGAIN ENGINE_RECORD_PARENS(macro, __VA_ARGS__))
#define ENGINE_RECORD_FOR_EACH_AGAIN() ENGINE_RECORD_FOR_EACH_STEP

#define ENGINE_RECORD_FIELD(field) visitor(#field, &RecordSelf::field);

/// Makes a plain record readable and writable as JSON by `JsonUtility`. Put it in the class body after the fields (a
/// record is declared at namespace or class scope: local classes cannot hold the member template it declares) and
/// list the serialised fields in declaration order; it leaves the access public. Fields may be bool, numbers, enums
/// (written as numbers), std::string, std::vector / std::array of those, other records, engine math values, or any
/// type with a `JsonField` specialisation. `recordName` is the class's simple name (the key records are stored under).
#define ENGINE_RECORD(Type, ...)                             \
 public:                                                     \
  using RecordSelf = Type;                                   \
  static constexpr std::string_view recordName = #Type;      \
  template <class Visitor>                                   \
  static void VisitRecordFields(Visitor&& visitor) {         \
    (void)visitor;                                           \
    ENGINE_RECORD_FOR_EACH(ENGINE_RECORD_FIELD, __VA_ARGS__) \
  }

/// As `ENGINE_RECORD` for a record that derives from another record: the base's fields come first.
#define ENGINE_RECORD_DERIVED(Type, Base, ...)               \
 public:                                                     \
  using RecordSelf = Type;                                   \
  static constexpr std::string_view recordName = #Type;      \
  template <class Visitor>                                   \
  static void VisitRecordFields(Visitor&& visitor) {         \
    Base::VisitRecordFields(visitor);                        \
    ENGINE_RECORD_FOR_EACH(ENGINE_RECORD_FIELD, __VA_ARGS__) \
  }

namespace engine {

/// A class declared with `ENGINE_RECORD` / `ENGINE_RECORD_DERIVED`, or derived from one (it then has its base's
/// fields).
template <class T>
concept JsonRecord = requires {
  typename T::RecordSelf;
}
&&std::is_base_of_v<typename T::RecordSelf, T>;

}  // namespace engine
