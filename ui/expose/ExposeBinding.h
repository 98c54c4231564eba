/*
 * Turns the static signature of a C++ callable into a call that works on type-erased values.
 * Signature and TypesOf yield the parameter types to advertise for it. At call time Receiver and
 * Unbox open the incoming ExposedValue objects, InvokeUnboxed makes the call, and Box wraps the
 * result. MakeValueOps separately builds a table of operations for a value type; an operation the
 * type does not support is left unset in it.
 */
#pragma once

#include <fmt/format.h>
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ranges>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/FieldType.h"
#include "engine/core/Object.h"
#include "ui/expose/Decimal.h"
#include "ui/expose/ExposeErrors.h"
#include "ui/expose/ExposedType.h"
#include "ui/expose/ExposedValue.h"

/// How C++ functions and values are bound to `ExposedValue` arguments and results.
namespace Corvane::Utils::ExposeBinding {

/// The signature of a function pointer, member function pointer or lambda.
template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
  using Class = void;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
  using Class = C;
};
// A lambda that is not mutable has a const operator(), so it arrives here through the primary
// template. A generic lambda has no single operator() to take the address of and cannot be bound.
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> {
  using Result = R;
  using Args = std::tuple<A...>;
  using Class = C;
};

template <class T>
inline constexpr bool kIsObject = std::is_base_of_v<engine::Object, std::remove_cv_t<T>>;

/// The type a parameter or result of C++ type `A` stands for.
template <class A>
std::type_index TypeOf() {
  using D = std::remove_cvref_t<A>;
  // One pointer level is removed, so parameters declared T*, const T* and const T& all report
  // typeid(T).
  if constexpr (std::is_pointer_v<D>) {
    return typeid(std::remove_cv_t<std::remove_pointer_t<D>>);
  } else {
    return typeid(D);
  }
}

template <class... A>
ParameterTypes TypesOf(std::tuple<A...>* /*tag*/) {
  // The tag only carries the tuple type and callers pass null, so it must not be dereferenced.
  return {TypeOf<A>()...};
}

[[noreturn]] void ThrowWrongArgument(const ExposedValue& value, std::type_index wanted);

/// `value` as a C++ argument of type `A`: by reference into the value where `A` is a reference.
template <class A>
decltype(auto) Unbox(const ExposedValue& value) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, ExposedValue>) {
    return ExposedValue(value);
  } else if constexpr (std::is_pointer_v<D>) {
    using U = std::remove_cv_t<std::remove_pointer_t<D>>;
    // An empty value is a valid null for a pointer parameter, so it is accepted before the type
    // check that would throw.
    if (value.Empty()) return static_cast<D>(nullptr);
    U* pointer = value.Get<U>();
    if (!pointer) ThrowWrongArgument(value, typeid(U));
    return static_cast<D>(pointer);
  } else {
    // The result refers to the held object even though the value is const, so a callee taking D&
    // changes what the value holds. No conversion is attempted here: a null from Get throws.
    D* pointer = value.Get<D>();
    if (!pointer) ThrowWrongArgument(value, typeid(D));
    return static_cast<D&>(*pointer);
  }
}

/// A C++ result as a value.
template <class R>
ExposedValue Box(R&& result) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_pointer_v<D>) {
    return ExposedValue::OfObject(const_cast<engine::Object*>(static_cast<const engine::Object*>(result)));
  } else if constexpr (kIsObject<D>) {
    // The object's address is passed on instead of a copy, so the result must be a reference to an
    // object that outlives the call.
    return ExposedValue::OfObject(const_cast<engine::Object*>(static_cast<const engine::Object*>(&result)));
  } else {
    // Building a new D detaches the result: when a getter returns a const reference, the box holds
    // a copy and not the member itself.
    return ExposedValue::Of(D(std::forward<R>(result)));
  }
}

// Removes the receiver parameter: std::tuple<const T&, int> becomes std::tuple<int>. An empty
// tuple has no Type, so a callable without a receiver does not compile.
template <class Tuple>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<std::tuple<First, Rest...>> {
  using Type = std::tuple<Rest...>;
};

/// Calls `call` with `args` unboxed as the C++ types of `Args` (a std::tuple) and boxes what it returns.
template <class Args, class Call, std::size_t... I>
ExposedValue InvokeUnboxed(Call&& call, ExposedArgs args, std::index_sequence<I...> /*indexes*/) {
  using R = decltype(call(Unbox<std::tuple_element_t<I, Args>>(args[I])...));
  // Box cannot take void, so such a call returns a default value. Arguments may be unboxed in any
  // order, so with two wrong ones either may be the one reported.
  if constexpr (std::is_void_v<R>) {
    call(Unbox<std::tuple_element_t<I, Args>>(args[I])...);
    return {};
  } else {
    return Box(call(Unbox<std::tuple_element_t<I, Args>>(args[I])...));
  }
}
template <class Args, class Call>
ExposedValue InvokeUnboxed(Call&& call, ExposedArgs args) {
  // The indexes come from the parameter list, not from args: two parameters read args[0] and
  // args[1]. The caller must supply at least that many.
  return InvokeUnboxed<Args>(std::forward<Call>(call), args, std::make_index_sequence<std::tuple_size_v<Args>>{});
}

/// The receiver of a member call as a `T&`; throws ExposeCastError when `self` holds no `T`.
template <class T>
T& Receiver(const ExposedValue& self) {
  T* pointer = self.Get<T>();
  if (!pointer) ThrowWrongArgument(self, typeid(T));
  return *pointer;
}

template <class T>
std::string NumberText(const T& value) {
  // fmt writes the shortest text that reads back to the same number, so 0.1f becomes "0.1".
  if constexpr (std::is_same_v<T, Decimal>) {
    return value.str();
  } else {
    return fmt::format("{}", value);
  }
}

template <class T>
concept HasToString = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Hashable = requires(const T& value) {
  { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
};
/// Whether `==` and `<` of `T` compile; containers ask their elements (their own operators are unconstrained).
template <class T>
struct Equatable : std::bool_constant<std::equality_comparable<T>> {};
template <class T>
    struct Ordered : std::bool_constant < requires(const T& a, const T& b) {
  { a < b } -> std::convertible_to<bool>;
} > {};
template <class E, class A>
struct Equatable<std::vector<E, A>> : Equatable<E> {};
template <class E, class A>
struct Ordered<std::vector<E, A>> : Ordered<E> {};
// Both halves must qualify. A map whose values are vectors of a type without == is not Equatable,
// because the question passes down through the vector to its element.
template <class K, class V, class C, class A>
struct Equatable<std::map<K, V, C, A>> : std::bool_constant<Equatable<K>::value && Equatable<V>::value> {};
template <class K, class V, class C, class A>
struct Ordered<std::map<K, V, C, A>> : std::bool_constant<Ordered<K>::value && Ordered<V>::value> {};
template <class K, class V>
struct Equatable<std::pair<K, V>> : std::bool_constant<Equatable<K>::value && Equatable<V>::value> {};
template <class K, class V>
struct Ordered<std::pair<K, V>> : std::bool_constant<Ordered<K>::value && Ordered<V>::value> {};
// A string is a range of characters but is treated as a single value.
template <class T>
concept Enumerable = std::ranges::input_range<const T> && !std::is_same_v<T, std::string>;

// Takes no type parameter, so operators declared by an object class do not affect its table.
ExposedValueOps ObjectValueOps();

/// What values of `T` can do, from what the C++ type offers.
template <class T>
ExposedValueOps MakeValueOps() {
  if constexpr (kIsObject<T>) {
    return ObjectValueOps();
  } else {
    // The lambdas below cast void* to T unchecked, so every pointer handed to them must address a
    // T.
    ExposedValueOps ops;
    // bool and char are arithmetic in C++ but do not count as numbers here.
    constexpr bool number =
        (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) || std::is_same_v<T, Decimal>;
    ops.isNumber = number;
    // The first match wins, so a type's own ToString takes precedence over the built-in forms.
    if constexpr (HasToString<T>) {
      ops.toString = [](const void* v) { return std::string(static_cast<const T*>(v)->ToString()); };
    } else if constexpr (std::is_same_v<T, std::string>) {
      ops.toString = [](const void* v) { return *static_cast<const T*>(v); };
    } else if constexpr (std::is_same_v<T, bool>) {
      ops.toString = [](const void* v) { return std::string(*static_cast<const T*>(v) ? "true" : "false"); };
    } else if constexpr (number) {
      ops.toString = [](const void* v) { return NumberText(*static_cast<const T*>(v)); };
    }
    if constexpr (Equatable<T>::value) {
      ops.equals = [](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); };
    }
    if constexpr (Ordered<T>::value) {
      // Only < is needed: 5 against 3 fails the first test, passes the reversed one and gives 1.
      // Unordered operands such as NaN give 0.
      ops.compare = [](const void* a, const void* b) {
        const T& left = *static_cast<const T*>(a);
        const T& right = *static_cast<const T*>(b);
        return left < right ? -1 : (right < left ? 1 : 0);
      };
    }
    if constexpr (Hashable<T>) {
      ops.hash = [](const void* v) { return std::hash<T>{}(*static_cast<const T*>(v)); };
    }
    if constexpr (Enumerable<T>) {
      ops.enumerate = [](const void* v, const std::function<void(ExposedValue)>& yield) {
        for (const auto& element : *static_cast<const T*>(v)) yield(ExposedValue::Of(element));
      };
    }
    if constexpr (std::is_copy_constructible_v<T>) {
      // The shared_ptr<void> keeps the deleter made for T, so the copy is still destroyed as a T.
      ops.copy = [](const void* v) -> std::shared_ptr<void> { return std::make_shared<T>(*static_cast<const T*>(v)); };
    }
    if constexpr (std::is_copy_assignable_v<T>) {
      ops.assign = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    }
    return ops;
  }
}

/// Whether a component's `Describe` can list a field of type `T`.
template <class T>
struct Describable : std::bool_constant<engine::JsonRecord<T> || engine::detail::HasJsonField<T>> {};
template <class E, class A>
struct Describable<std::vector<E, A>> : Describable<E> {};
// More specialized than the vector rule above, so bool itself is not consulted; this vector packs
// its elements and has no real bool objects to refer to.
template <class A>
struct Describable<std::vector<bool, A>> : std::false_type {};

}  // namespace Corvane::Utils::ExposeBinding
