#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "ui/expose/Decimal.h"
#include "ui/expose/ExposeErrors.h"
#include "ui/expose/ExposedType.h"
#include "ui/expose/ExposedValue.h"
#include "ui/expose/MemberFlags.h"

namespace Corvane::Utils {

class Expose;

template <class T>
concept NotExpose = !std::is_same_v<std::remove_cvref_t<T>, Expose>;
template <class T>
concept PlainValue = NotExpose<T> && !std::is_same_v<std::remove_cvref_t<T>, ExposedValue>;

/// Reaches a value, or a type, by name at run time: properties and fields, indexers, methods (generic ones by their
/// registered instantiations, and functions held in fields), constructors, operators and enumeration. Every result
/// comes back wrapped, so accesses chain:
///
///   Expose::FromObject(level).Get("Finish").Call("Reset", 3).As<bool>();
///
/// Only the members each type lists through `Exposed<T>` (and the fields its `Describe` lists) are reachable, so
/// nothing loaded at run time can name a function the code did not expose. Main thread only.
class Expose {
 public:
  static constexpr MemberFlags k_InstanceMemberFlags = MemberFlags::Instance;
  static constexpr MemberFlags k_StaticMemberFlags = MemberFlags::Static;

  /// Wraps nothing.
  Expose();

  // Creation.

  /// A wrapper is returned as it is.
  static Expose FromObject(const Expose& wrapper) { return wrapper; }
  static Expose FromObject(const ExposedValue& value);
  template <PlainValue T>
  static Expose FromObject(T&& value) {
    return FromObject(ExposedValue::Of(std::forward<T>(value)));
  }
  /// The type itself (its static members); an open generic definition is first closed with `genericTypes`. Nothing
  /// for a null type; ExposeArgumentError when the closed type is not exposed.
  static std::optional<Expose> FromType(const ExposedType* type, std::span<const ExposedType* const> genericTypes = {});

  /// A new instance of `Type` from the constructor that accepts `args`; MissingMemberError when none does.
  template <class... Args>
  Expose New(Args&&... args) const {
    return NewWith(Values(std::forward<Args>(args)...));
  }
  Expose NewWith(std::vector<ExposedValue> args) const;

  // Type lookup.

  /// By registry name or full name, then by short name; nothing for an unknown name, AmbiguousTypeError for a name
  /// shared by several types.
  static const ExposedType* GetType(std::string_view name);
  /// One type, or a generic definition closed with the rest; ExposeArgumentError for a list that is empty, a lone
  /// open definition, or several types that do not start with one.
  static const ExposedType* GetType(std::span<const ExposedType* const> types);
  static const ExposedType* GetType(std::span<const std::string> names);
  /// True when `actual` or one of its bases is assignable to `expected`, implements it, or is a closed form of it.
  static bool Is(const ExposedType* actual, const ExposedType* expected);

  // State.

  const ExposedType* Type() const { return type_; }
  void SetType(const ExposedType* type) { type_ = type; }
  const ExposedValue& Value() const { return value_; }
  void SetValue(ExposedValue value) { value_ = std::move(value); }
  MemberFlags Flag() const { return flag_; }
  void SetFlag(MemberFlags flag) { flag_ = flag; }

  // Members.

  /// A property, else a field, else the default indexer with `name` as its index; MissingMemberError otherwise.
  Expose Get(std::string_view name) const;
  /// The default indexer that accepts the indexes; MissingMemberError for "Indexer" when none does.
  template <class... Indexes>
  Expose GetAt(Indexes&&... indexes) const {
    return GetAtWith(Values(std::forward<Indexes>(indexes)...));
  }
  Expose GetAtWith(std::vector<ExposedValue> indexes) const;

  template <class V>
  void Set(std::string_view name, V&& value) const {
    SetWith(name, ExposedValue::Of(Unwrap(std::forward<V>(value))));
  }
  void SetWith(std::string_view name, const ExposedValue& value) const;
  void SetAtWith(std::vector<ExposedValue> indexes, const ExposedValue& value) const;

  Expose operator[](std::string_view name) const { return Get(name); }

  // Calls.

  /// A method that accepts the arguments, else the functions of a field of that name, else a function of the type
  /// that takes the value first, else an extension function; MissingMemberError otherwise.
  template <class... Args>
  Expose Call(std::string_view name, Args&&... args) const {
    return CallWith(name, Values(std::forward<Args>(args)...));
  }
  Expose CallWith(std::string_view name, std::vector<ExposedValue> args) const;
  /// A generic method's instantiation for the type arguments `TypeArgs`.
  template <class... TypeArgs, class... Args>
  requires(sizeof...(TypeArgs) > 0) Expose Call(std::string_view name, Args&&... args)
  const {
    const std::vector<const ExposedType*> types = TypesOf({std::type_index(typeid(TypeArgs))...});
    return CallGenericWith(types, name, Values(std::forward<Args>(args)...));
  }
  Expose CallGenericWith(std::span<const ExposedType* const> genericTypes, std::string_view name,
                         std::vector<ExposedValue> args) const;

  // Values.

  /// The value as a `T` (a pointer for engine objects); nothing when empty, ExposeCastError for another type.
  template <class T>
  auto As() const {
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      if (value_.Empty()) return static_cast<T*>(nullptr);
      if (T* object = value_.Get<T>()) return object;
      ThrowCast(typeid(T));
    } else {
      if (value_.Empty()) return std::optional<T>();
      if (const T* held = value_.Get<T>()) return std::optional<T>(*held);
      ThrowCast(typeid(T));
    }
  }
  /// The value's text, else the type's name, else "null".
  std::string ToString() const;
  std::size_t GetHashCode() const;
  /// Each element of an enumerable value, wrapped; nothing for other values.
  std::vector<Expose> Elements() const;

  static bool IsNumber(const ExposedValue& value);
  static bool IsNumber(const Expose& value) { return IsNumber(value.value_); }
  /// A number's text read as a decimal / a 32-bit integer; ExposeCastError otherwise.
  static Decimal ToDecimal(const ExposedValue& value);
  static Decimal ToDecimal(const Expose& value) { return ToDecimal(value.value_); }
  static std::int32_t ToInt(const ExposedValue& value);
  static std::int32_t ToInt(const Expose& value) { return ToInt(value.value_); }

  // Comparison and arithmetic.

  static bool Equals(const Expose& left, const Expose& right);
  /// "op_Equality", else equal as decimals, else "Equals", else the value's own equality.
  bool Equals(const ExposedValue& other) const;
  /// Empty values first; then the value's own ordering, or -1 when it has none for `right`.
  static int Compare(const ExposedValue& left, const ExposedValue& right);
  static bool GreaterThan(const Expose& w, const ExposedValue& o);
  static bool LessThan(const Expose& w, const ExposedValue& o);
  /// Numbers add as decimals; else "op_Addition"; else texts join; else the decimal sum; else an empty wrapper.
  static Expose Add(const Expose& w, const ExposedValue& o);
  /// "op_Subtraction", else the decimal difference, else an empty wrapper.
  static Expose Subtract(const Expose& w, const ExposedValue& o);

  friend bool operator==(const Expose& a, const Expose& b) { return Equals(a, b); }
  template <NotExpose T>
  friend bool operator==(const Expose& w, const T& o) {
    return w.Equals(ExposedValue::Of(o));
  }
  friend bool operator>(const Expose& w, const Expose& o) { return GreaterThan(w, o.value_); }
  friend bool operator<(const Expose& w, const Expose& o) { return LessThan(w, o.value_); }
  friend bool operator>=(const Expose& w, const Expose& o) { return !LessThan(w, o.value_); }
  friend bool operator<=(const Expose& w, const Expose& o) { return !GreaterThan(w, o.value_); }
  template <NotExpose T>
  friend bool operator>(const Expose& w, const T& o) {
    return GreaterThan(w, ExposedValue::Of(o));
  }
  template <NotExpose T>
  friend bool operator>(const T& o, const Expose& w) {
    return LessThan(w, ExposedValue::Of(o));
  }
  template <NotExpose T>
  friend bool operator<(const Expose& w, const T& o) {
    return LessThan(w, ExposedValue::Of(o));
  }
  template <NotExpose T>
  friend bool operator<(const T& o, const Expose& w) {
    return GreaterThan(w, ExposedValue::Of(o));
  }
  template <NotExpose T>
  friend bool operator>=(const Expose& w, const T& o) {
    return !LessThan(w, ExposedValue::Of(o));
  }
  template <NotExpose T>
  friend bool operator>=(const T& o, const Expose& w) {
    return !GreaterThan(w, ExposedValue::Of(o));
  }
  template <NotExpose T>
  friend bool operator<=(const Expose& w, const T& o) {
    return !GreaterThan(w, ExposedValue::Of(o));
  }
  template <NotExpose T>
  friend bool operator<=(const T& o, const Expose& w) {
    return !LessThan(w, ExposedValue::Of(o));
  }
  friend Expose operator+(const Expose& w, const Expose& o) { return Add(w, o.value_); }
  template <NotExpose T>
  friend Expose operator+(const Expose& w, const T& o) {
    return Add(w, ExposedValue::Of(o));
  }
  template <NotExpose T>
  friend Expose operator+(const T& o, const Expose& w) {
    return Add(FromObject(o), w.value_);
  }
  friend Expose operator-(const Expose& w, const Expose& o) { return Subtract(w, o.value_); }
  template <NotExpose T>
  friend Expose operator-(const Expose& w, const T& o) {
    return Subtract(w, ExposedValue::Of(o));
  }
  template <NotExpose T>
  friend Expose operator-(const T& o, const Expose& w) {
    return Subtract(FromObject(o), w.value_);
  }

 private:
  Expose(const ExposedType* type, ExposedValue value, MemberFlags flag)
      : type_(type), value_(std::move(value)), flag_(flag) {}

  template <class V>
  static decltype(auto) Unwrap(V&& value) {
    if constexpr (std::is_same_v<std::remove_cvref_t<V>, Expose>) {
      return ExposedValue(value.value_);
    } else {
      return std::forward<V>(value);
    }
  }
  template <class... Args>
  static std::vector<ExposedValue> Values(Args&&... args) {
    std::vector<ExposedValue> values;
    values.reserve(sizeof...(Args));
    (values.push_back(ExposedValue::Of(Unwrap(std::forward<Args>(args)))), ...);
    return values;
  }
  static std::vector<const ExposedType*> TypesOf(const std::vector<std::type_index>& types);
  [[noreturn]] void ThrowCast(std::type_index wanted) const;

  const ExposedType* type_;
  ExposedValue value_;
  MemberFlags flag_;
};

}  // namespace Corvane::Utils
