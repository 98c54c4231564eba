#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/expose/ExposeBinding.h"
#include "ui/expose/ExposedType.h"

namespace Corvane::Utils {

/// Lists what `Expose` may reach of class `T`, for its `TypeRegistry` entry:
///
///   registry.Register<Counter>("Counter").With(Exposed<Counter>()
///       .Constructor<int>()
///       .Property("Count", &Counter::Count, &Counter::SetCount)
///       .Method("Add", &Counter::Add)
///       .StaticMethod("op_Addition", [](const Counter& a, const Counter& b) { return a + b; })
///       .Members());
///
/// Fields of records (`ENGINE_RECORD`) are listed on their own; components show the fields of their `Describe`.
/// Only what is listed here is reachable by name: nothing read at run time can add to it.
template <class T>
class Exposed {
 public:
  Exposed() {
    members_.type = typeid(T);
    members_.ops = ExposeBinding::MakeValueOps<T>();
    if constexpr (ExposeBinding::Describable<T>::value) members_.fieldType = &engine::FieldTypeOf<T>();
    if constexpr (engine::JsonRecord<T>) {
      T::VisitRecordFields([this](std::string_view name, auto member) { Property(std::string(name), member, member); });
    }
  }

  /// A constructor taking `Args`.
  template <class... Args>
  Exposed& Constructor() {
    members_.constructors.push_back(
        {".ctor", true, {ExposeBinding::TypeOf<Args>()...}, false, {}, [](const ExposedValue&, ExposedArgs args) {
           return ExposeBinding::InvokeUnboxed<std::tuple<Args...>>(
               [](auto&&... a) { return T(std::forward<decltype(a)>(a)...); }, args);
         }});
    return *this;
  }

  /// A read-only property: a data member, a getter member function or a callable taking `const T&`.
  template <class Getter>
  Exposed& Property(std::string name, Getter getter) {
    members_.properties.push_back({std::move(name), false, MakeGetter(getter), {}});
    return *this;
  }
  /// A read-write property; `setter` is a data member, a member function or a callable taking `T&` and the value.
  template <class Getter, class Setter>
  Exposed& Property(std::string name, Getter getter, Setter setter) {
    members_.properties.push_back({std::move(name), false, MakeGetter(getter), MakeSetter(setter)});
    return *this;
  }
  /// A property of the class itself; `getter` takes nothing.
  template <class Getter>
  Exposed& StaticProperty(std::string name, Getter getter) {
    members_.properties.push_back(
        {std::move(name), true, [getter](const ExposedValue&) { return ExposeBinding::Box(getter()); }, {}});
    return *this;
  }

  /// An instance method: a member function, or a callable whose first parameter is the receiver (`T&`/`const T&`).
  template <class F>
  Exposed& Method(std::string name, F function) {
    members_.methods.push_back(MakeMethod(std::move(name), function));
    return *this;
  }
  /// A function of the class itself (operators are these, named "op_Equality", "op_Addition", ...).
  template <class F>
  Exposed& StaticMethod(std::string name, F function) {
    members_.methods.push_back(MakeStatic(std::move(name), function));
    return *this;
  }
  /// One instantiation of a generic method, for the type arguments `TypeArgs`.
  template <class... TypeArgs, class F>
  Exposed& GenericMethod(std::string name, F function) {
    members_.methods.push_back(Generic<TypeArgs...>(MakeMethod(std::move(name), function)));
    return *this;
  }
  /// As `GenericMethod`, for a function of the class itself.
  template <class... TypeArgs, class F>
  Exposed& StaticGenericMethod(std::string name, F function) {
    members_.methods.push_back(Generic<TypeArgs...>(MakeStatic(std::move(name), function)));
    return *this;
  }

  /// An indexer; `getter` takes `const T&` and the indexes, `setter` takes `T&`, the indexes and the value.
  template <class Getter, class Setter>
  Exposed& Indexer(Getter getter, Setter setter) {
    using Indexes = typename ExposeBinding::DropFirst<typename ExposeBinding::Signature<Getter>::Args>::Type;
    using SetArgs = typename ExposeBinding::DropFirst<typename ExposeBinding::Signature<Setter>::Args>::Type;
    ExposedIndexer indexer;
    indexer.parameters = ExposeBinding::TypesOf(static_cast<Indexes*>(nullptr));
    indexer.get = [getter](const ExposedValue& self, ExposedArgs indexes) {
      auto& receiver = ExposeBinding::Receiver<T>(self);
      return ExposeBinding::InvokeUnboxed<Indexes>(
          [&](auto&&... a) -> decltype(auto) { return getter(receiver, std::forward<decltype(a)>(a)...); }, indexes);
    };
    indexer.set = [setter](const ExposedValue& self, ExposedArgs indexes, const ExposedValue& value) {
      auto& receiver = ExposeBinding::Receiver<T>(self);
      std::vector<ExposedValue> args(indexes.begin(), indexes.end());
      args.push_back(value);
      ExposeBinding::InvokeUnboxed<SetArgs>([&](auto&&... a) { setter(receiver, std::forward<decltype(a)>(a)...); },
                                            ExposedArgs(args));
    };
    members_.indexers.push_back(std::move(indexer));
    return *this;
  }

  /// A field holding a std::function, or a std::vector of them called in order.
  template <class Member>
  Exposed& DelegateField(std::string name, Member field) {
    static_assert(std::is_member_object_pointer_v<Member>);
    members_.delegates.push_back({name, [name, field](const ExposedValue& self) {
                                    std::vector<ExposedFunction> entries;
                                    const auto& held = ExposeBinding::Receiver<T>(self).*field;
                                    if constexpr (requires { held.begin(); }) {
                                      for (const auto& function : held)
                                        entries.push_back(DelegateEntry(name, function));
                                    } else {
                                      entries.push_back(DelegateEntry(name, held));
                                    }
                                    return entries;
                                  }});
    return *this;
  }

  /// A function that extends class `Extended`: `function` takes the extended value first.
  template <class Extended, class F>
  Exposed& Extension(std::string name, F function) {
    members_.extensions.emplace_back(typeid(Extended), MakeStatic(std::move(name), function));
    return *this;
  }

  /// The base class `B` (registered as the entry's base too), so that its members work on a `T`.
  template <class B>
  Exposed& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    members_.upcasts.emplace_back(typeid(B),
                                  [](void* value) -> void* { return static_cast<B*>(static_cast<T*>(value)); });
    return *this;
  }

  /// The full name lookups accept besides the class name, when it is not the C++ name.
  Exposed& FullName(std::string fullName) {
    members_.fullName = std::move(fullName);
    return *this;
  }

  /// The list, once every member is added.
  ExposedMembers Members() { return std::move(members_); }

 private:
  template <class... TypeArgs>
  static ExposedFunction Generic(ExposedFunction method) {
    method.isGeneric = true;
    method.genericArguments = {std::type_index(typeid(TypeArgs))...};
    return method;
  }

  template <class Getter>
  static std::function<ExposedValue(const ExposedValue&)> MakeGetter(Getter getter) {
    return [getter](const ExposedValue& self) {
      T& receiver = ExposeBinding::Receiver<T>(self);
      if constexpr (std::is_member_object_pointer_v<Getter>) {
        return ExposeBinding::Box(receiver.*getter);
      } else if constexpr (std::is_member_function_pointer_v<Getter>) {
        return ExposeBinding::Box((receiver.*getter)());
      } else {
        return ExposeBinding::Box(getter(receiver));
      }
    };
  }

  template <class Setter>
  static std::function<void(const ExposedValue&, const ExposedValue&)> MakeSetter(Setter setter) {
    return [setter](const ExposedValue& self, const ExposedValue& value) {
      T& receiver = ExposeBinding::Receiver<T>(self);
      if constexpr (std::is_member_object_pointer_v<Setter>) {
        using M = std::remove_cvref_t<decltype(receiver.*setter)>;
        receiver.*setter = ExposeBinding::Unbox<const M&>(value);
      } else if constexpr (std::is_member_function_pointer_v<Setter>) {
        using V = std::tuple_element_t<0, typename ExposeBinding::Signature<Setter>::Args>;
        (receiver.*setter)(ExposeBinding::Unbox<V>(value));
      } else {
        using V = std::tuple_element_t<1, typename ExposeBinding::Signature<Setter>::Args>;
        setter(receiver, ExposeBinding::Unbox<V>(value));
      }
    };
  }

  template <class F>
  static ExposedFunction MakeMethod(std::string name, F function) {
    using All = typename ExposeBinding::Signature<F>::Args;
    if constexpr (std::is_member_function_pointer_v<F>) {
      return {
          std::move(name),
          false,
          ExposeBinding::TypesOf(static_cast<All*>(nullptr)),
          false,
          {},
          [function](const ExposedValue& self, ExposedArgs args) {
            auto& receiver = ExposeBinding::Receiver<T>(self);
            return ExposeBinding::InvokeUnboxed<All>(
                [&](auto&&... a) -> decltype(auto) { return (receiver.*function)(std::forward<decltype(a)>(a)...); },
                args);
          }};
    } else {
      using Rest = typename ExposeBinding::DropFirst<All>::Type;
      return {std::move(name),
              false,
              ExposeBinding::TypesOf(static_cast<Rest*>(nullptr)),
              false,
              {},
              [function](const ExposedValue& self, ExposedArgs args) {
                auto& receiver = ExposeBinding::Receiver<T>(self);
                return ExposeBinding::InvokeUnboxed<Rest>(
                    [&](auto&&... a) -> decltype(auto) { return function(receiver, std::forward<decltype(a)>(a)...); },
                    args);
              }};
    }
  }

  template <class F>
  static ExposedFunction MakeStatic(std::string name, F function) {
    using All = typename ExposeBinding::Signature<F>::Args;
    return {std::move(name),
            true,
            ExposeBinding::TypesOf(static_cast<All*>(nullptr)),
            false,
            {},
            [function](const ExposedValue&, ExposedArgs args) {
              return ExposeBinding::InvokeUnboxed<All>(
                  [&](auto&&... a) -> decltype(auto) { return function(std::forward<decltype(a)>(a)...); }, args);
            }};
  }

  template <class R, class... Args>
  static ExposedFunction DelegateEntry(const std::string& name, std::function<R(Args...)> function) {
    return {
        name, true, {ExposeBinding::TypeOf<Args>()...}, false, {}, [function](const ExposedValue&, ExposedArgs args) {
          if (!function) throw std::bad_function_call();
          return ExposeBinding::InvokeUnboxed<std::tuple<Args...>>(
              [&](auto&&... a) -> decltype(auto) { return function(std::forward<decltype(a)>(a)...); }, args);
        }};
  }

  ExposedMembers members_;
};

}  // namespace Corvane::Utils
