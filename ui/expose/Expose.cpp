/*
 * Finds and uses members of a value by name at run time, from the tables that `ExposedTypes`
 * holds. An `Expose` pairs a type with a value, which may be empty, and flags that say which
 * members can be reached. Member lookups walk from the type to its bases, take the first member
 * that fits and wrap its result in a new `Expose`. The comparison and arithmetic helpers build on
 * those calls and treat an exception as a sign to try the next way.
 */
#include "ui/expose/Expose.h"

#include <fmt/format.h>

#include <charconv>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/FieldType.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Component.h"
#include "ui/expose/ExposeBinding.h"
#include "ui/expose/ExposedTypes.h"

namespace Corvane::Utils {

namespace {

ExposedTypes& Types() { return ExposedTypes::Current(); }

/// An empty value counts as "object".
const ExposedType& TypeOfValue(const ExposedValue& value) { return value.Empty() ? Types().Root() : *value.Type(); }

/// Parameters accept arguments when the counts agree and each argument's type `Is` its parameter's.
bool Accepts(const ParameterTypes& parameters, ExposedArgs args) {
  // No conversion is tried: an argument's type must be the parameter's type, derive from it or
  // implement it. An empty argument is tested as the root type.
  if (parameters.size() != args.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!Expose::Is(&TypeOfValue(args[i]), &Types().Describe(parameters[i]))) return false;
  }
  return true;
}

// A static member needs the `Static` flag and an instance member the `Instance` flag.
bool Reaches(bool isStatic, MemberFlags flag) {
  return HasFlag(flag, isStatic ? MemberFlags::Static : MemberFlags::Instance);
}

/// Calls `visit` with `type` and, unless the flags say otherwise, its bases, until it returns true.
template <class Visit>
bool ForEachLevel(const ExposedType* type, MemberFlags flag, Visit&& visit) {
  // The most derived level comes first, so a fitting member there hides one of the same name in a
  // base. `DeclaredOnly` is tested after the visit, so the type itself is covered under any flags.
  for (const ExposedType* level = type; level; level = level->Base()) {
    if (visit(*level)) return true;
    if (HasFlag(flag, MemberFlags::DeclaredOnly)) break;
  }
  return false;
}

std::vector<ExposedValue> Prepend(const ExposedValue& first, ExposedArgs rest) {
  std::vector<ExposedValue> all;
  all.reserve(rest.size() + 1);
  all.push_back(first);
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

bool ReadBool(const Expose& result) {
  const std::optional<bool> value = result.As<bool>();
  if (!value) throw ExposeCastError("the result is not a bool");
  return *value;
}

/// A field a component's `Describe` lists.
class FieldFinder final : public engine::FieldVisitor {
 public:
  explicit FieldFinder(std::string_view name) : name_(name) {}
  void Visit(std::string_view name, const engine::FieldType& type, void* field) override {
    // The first field with the name is kept. The pointers lead into the visited component, so they
    // are good no longer than that component.
    if (!type_ && name == name_) {
      type_ = &type;
      field_ = field;
    }
  }
  const engine::FieldType* Type() const { return type_; }
  void* Field() const { return field_; }

 private:
  std::string_view name_;
  const engine::FieldType* type_ = nullptr;
  void* field_ = nullptr;
};

// Fields come from a component's `Describe`; a value that is not a component gives nothing, and
// the callers go on to the indexers.
std::optional<FieldFinder> FindField(const ExposedValue& value, std::string_view name) {
  auto* component = dynamic_cast<engine::Component*>(value.AsObject());
  if (!component) return std::nullopt;
  FieldFinder finder(name);
  component->Describe(finder);
  if (!finder.Type()) return std::nullopt;
  return finder;
}

engine::Object* ReferenceTarget(const engine::FieldType& type, void* field) {
  engine::Object* target = nullptr;
  type.ForEachReference(field, [&target](engine::Object* object) { target = object; });
  return target;
}

[[noreturn]] void ThrowFieldType(const engine::FieldType& type) {
  throw ExposeCastError("a field of type '" + type.Label() + "' is not exposed");
}

// A reference is read as the object it points to. Other fields are copied, so a change to the
// returned value does not reach the field.
ExposedValue ReadField(const engine::FieldType& type, void* field) {
  if (type.Kind() == engine::FieldKind::Reference) return ExposedValue::OfObject(ReferenceTarget(type, field));
  const ExposedType* exposed = Types().ForFieldType(type);
  if (!exposed || !exposed->Ops().copy) ThrowFieldType(type);
  return ExposedValue::Adopt(*exposed, exposed->Ops().copy(field));
}

void WriteField(const engine::FieldType& type, void* field, const ExposedValue& value) {
  if (type.Kind() == engine::FieldKind::Reference) {
    const auto& reference = static_cast<const engine::ReferenceFieldType&>(type);
    engine::Object* target = value.AsObject();
    if (!value.Empty() && !target) ExposeBinding::ThrowWrongArgument(value, typeid(engine::Object));
    // The field itself decides whether it accepts the object: the target is set and read back, and
    // if the field does not hold it the previous target is restored before the throw. An empty
    // value sets null, which clears the reference.
    engine::Object* previous = ReferenceTarget(type, field);
    reference.Set(field, target);
    if (ReferenceTarget(type, field) != target) {
      reference.Set(field, previous);
      throw ExposeCastError("Unable to cast a value of type '" + value.Type()->FullName() + "' to type '" +
                            reference.TargetName() + "'.");
    }
    return;
  }
  const ExposedType* exposed = Types().ForFieldType(type);
  if (!exposed || !exposed->Ops().assign) ThrowFieldType(type);
  // The C++ types must be the same, with no numeric conversion: an int is refused for a float
  // field. `assign` gets a bare address, so a mismatch here would make it read the wrong type.
  if (value.Empty() || value.Type()->CppType() != exposed->CppType())
    ExposeBinding::ThrowWrongArgument(value, exposed->CppType());
  exposed->Ops().assign(field, value.Address());
}

std::string Join(const std::vector<ExposedValue>& args) {
  std::string joined;
  for (const ExposedValue& arg : args) {
    if (!joined.empty()) joined += ", ";
    joined += TypeOfValue(arg).FullName();
  }
  return joined;
}

[[noreturn]] void ThrowNotConvertible(const ExposedValue& value, const std::string& target) {
  const std::string text = value.Empty() ? "null" : Expose::FromObject(value).ToString();
  throw ExposeCastError(fmt::format("{} ({}) can not cast to {}.", text, TypeOfValue(value).FullName(), target));
}

}  // namespace

Expose::Expose() : type_(&Types().Root()), flag_(k_InstanceMemberFlags) {}

Expose Expose::FromObject(const ExposedValue& value) { return {&TypeOfValue(value), value, k_InstanceMemberFlags}; }

std::optional<Expose> Expose::FromType(const ExposedType* type, std::span<const ExposedType* const> genericTypes) {
  if (type && type->IsGenericDefinition() && !genericTypes.empty()) {
    std::vector<const ExposedType*> all{type};
    all.insert(all.end(), genericTypes.begin(), genericTypes.end());
    type = GetType(std::span<const ExposedType* const>(all));
  }
  if (!type) return std::nullopt;
  return Expose(type, {}, k_StaticMemberFlags);
}

// Constructors are tried in their table order and the first that accepts the arguments is used,
// with no ranking of better matches. Bases are not searched.
Expose Expose::NewWith(std::vector<ExposedValue> args) const {
  for (const ExposedFunction& constructor : type_->Members().constructors) {
    if (Accepts(constructor.parameters, args)) return FromObject(constructor.invoke({}, args));
  }
  throw MissingMemberError(type_->FullName(), ".ctor(" + Join(args) + ")");
}

const ExposedType* Expose::GetType(std::string_view name) {
  // An exact match returns at once, so a precise name is not reported as ambiguous when a looser
  // lookup would find several types.
  if (const ExposedType* exact = Types().FindExact(name)) return exact;
  const ExposedTypes::NameLookup found = Types().FindByName(name);
  if (found.ambiguous)
    throw AmbiguousTypeError(fmt::format("Type '{}' is ambigous. Use full name or assembly qualified name.", name));
  return found.type;
}

// The first entry is a generic definition and the rest are its arguments: {D, A, B} asks for D
// closed over A and B. A single entry comes back as it is, null included, unless it is a
// definition lacking its arguments, which throws.
const ExposedType* Expose::GetType(std::span<const ExposedType* const> types) {
  if (types.empty()) throw ExposeArgumentError("Requires one or more Type objects", "genericTypes");
  const ExposedType* first = types.front();
  if (types.size() == 1) {
    if (first && first->IsGenericDefinition())
      throw ExposeArgumentError("Missing generic type parameter", "genericTypes");
    return first;
  }
  if (!first || !first->IsGenericDefinition())
    throw ExposeArgumentError("Missing generic type definition", "genericTypes");
  const ExposedType* closed = Types().Close(*first, types.subspan(1));
  if (!closed)
    throw ExposeArgumentError("'" + first->Name() + "' is not exposed for these type arguments", "genericTypes");
  return closed;
}

const ExposedType* Expose::GetType(std::span<const std::string> names) {
  std::vector<const ExposedType*> types;
  types.reserve(names.size());
  for (const std::string& name : names) types.push_back(GetType(std::string_view(name)));
  return GetType(std::span<const ExposedType* const>(types));
}

// Null on either side is false, even against the root type. An open generic definition matches its
// closed forms at any level, so a type whose base is D<A> is also a D.
bool Expose::Is(const ExposedType* actual, const ExposedType* expected) {
  if (!actual || !expected) return false;
  if (expected->IsRoot()) return true;
  for (const ExposedType* level = actual; level; level = level->Base()) {
    if (level == expected || level->GenericDefinition() == expected) return true;
    for (const ExposedType* interface : level->Interfaces()) {
      if (interface == expected || interface->GenericDefinition() == expected) return true;
    }
  }
  return false;
}

// Tries a property, then a component's field, then an indexer taking the name as a string, so
// `Get("hp")` can end as `value["hp"]`. What a property getter throws reaches the caller; a
// failing indexer is reported as a missing member.
Expose Expose::Get(std::string_view name) const {
  const ExposedProperty* property = nullptr;
  ForEachLevel(type_, flag_, [&](const ExposedType& level) {
    for (const ExposedProperty& candidate : level.Members().properties) {
      if (candidate.name == name && Reaches(candidate.isStatic, flag_)) {
        property = &candidate;
        return true;
      }
    }
    return false;
  });
  if (property) return FromObject(property->get(value_));
  if (HasFlag(flag_, MemberFlags::Instance)) {
    if (const std::optional<FieldFinder> field = FindField(value_, name))
      return FromObject(ReadField(*field->Type(), field->Field()));
  }
  try {
    return GetAtWith({ExposedValue::Of(std::string(name))});
  } catch (const std::exception&) {
    // Reported below by the name asked for.
  }
  throw MissingMemberError(type_->Name(), std::string(name));
}

Expose Expose::GetAtWith(std::vector<ExposedValue> indexes) const {
  const ExposedIndexer* indexer = nullptr;
  ForEachLevel(type_, flag_, [&](const ExposedType& level) {
    for (const ExposedIndexer& candidate : level.Members().indexers) {
      if (Accepts(candidate.parameters, indexes)) {
        indexer = &candidate;
        return true;
      }
    }
    return false;
  });
  if (!indexer) throw MissingMemberError(type_->Name(), "Indexer");
  return FromObject(indexer->get(value_, indexes));
}

void Expose::SetWith(std::string_view name, const ExposedValue& value) const {
  const ExposedProperty* property = nullptr;
  ForEachLevel(type_, flag_, [&](const ExposedType& level) {
    for (const ExposedProperty& candidate : level.Members().properties) {
      if (candidate.name == name && Reaches(candidate.isStatic, flag_)) {
        property = &candidate;
        return true;
      }
    }
    return false;
  });
  if (property) {
    // A property without a setter ends the search here: a field or an indexer of the same name is
    // not tried.
    if (!property->set) throw ExposeArgumentError("Property set method not found.", std::string(name));
    property->set(value_, value);
    return;
  }
  if (HasFlag(flag_, MemberFlags::Instance)) {
    if (const std::optional<FieldFinder> field = FindField(value_, name)) {
      WriteField(*field->Type(), field->Field(), value);
      return;
    }
  }
  try {
    SetAtWith({ExposedValue::Of(std::string(name))}, value);
    return;
  } catch (const std::exception&) {
    // Reported below by the name asked for.
  }
  throw MissingMemberError(type_->Name(), std::string(name));
}

void Expose::SetAtWith(std::vector<ExposedValue> indexes, const ExposedValue& value) const {
  const ExposedIndexer* indexer = nullptr;
  ForEachLevel(type_, flag_, [&](const ExposedType& level) {
    for (const ExposedIndexer& candidate : level.Members().indexers) {
      // Indexers without a setter are passed over, so a writable one further on or in a base can
      // still be chosen.
      if (candidate.set && Accepts(candidate.parameters, indexes)) {
        indexer = &candidate;
        return true;
      }
    }
    return false;
  });
  if (!indexer) throw MissingMemberError(type_->Name(), "Indexer");
  indexer->set(value_, indexes, value);
}

Expose Expose::CallWith(std::string_view name, std::vector<ExposedValue> args) const {
  // 1. A method that takes the arguments; what it throws propagates.
  const ExposedFunction* method = nullptr;
  ForEachLevel(type_, flag_, [&](const ExposedType& level) {
    for (const ExposedFunction& candidate : level.Members().methods) {
      if (!candidate.isGeneric && candidate.name == name && Reaches(candidate.isStatic, flag_) &&
          Accepts(candidate.parameters, args)) {
        method = &candidate;
        return true;
      }
    }
    return false;
  });
  if (method) return FromObject(method->invoke(value_, args));

  // 2. The functions a field of that name holds, in order; the last one's result.
  if (HasFlag(flag_, MemberFlags::Instance) && !value_.Empty()) {
    const ExposedDelegateField* delegate = nullptr;
    ForEachLevel(type_, flag_, [&](const ExposedType& level) {
      for (const ExposedDelegateField& candidate : level.Members().delegates) {
        if (candidate.name == name) {
          delegate = &candidate;
          return true;
        }
      }
      return false;
    });
    if (delegate) {
      const std::vector<ExposedFunction> functions = delegate->functions(value_);
      // The first function's parameters stand for the whole list. With an empty list or unsuitable
      // arguments the search goes on to step 3, and an exception in one function stops those after
      // it.
      if (!functions.empty() && Accepts(functions.front().parameters, args)) {
        ExposedValue result;
        for (const ExposedFunction& function : functions) result = function.invoke({}, args);
        return FromObject(result);
      }
    }
  }

  // This is how an operator is reached through a value: `Call("op_Equality", b)` on a value a can
  // find no one-argument method, then match the static `op_Equality(a, b)` with the value in
  // front. No `Static` flag is needed here.
  if (!value_.Empty()) {
    const std::vector<ExposedValue> withValue = Prepend(value_, args);
    // 3. A function of the type that takes the value first.
    const ExposedFunction* function = nullptr;
    ForEachLevel(type_, flag_, [&](const ExposedType& level) {
      for (const ExposedFunction& candidate : level.Members().methods) {
        if (!candidate.isGeneric && candidate.isStatic && candidate.name == name &&
            Accepts(candidate.parameters, withValue)) {
          function = &candidate;
          return true;
        }
      }
      return false;
    });
    if (function) return FromObject(function->invoke({}, withValue));

    // 4. An extension function of a type the value is.
    for (const auto& [extended, extension] : Types().Extensions()) {
      if (extension->name == name && Is(type_, extended) && Accepts(extension->parameters, withValue))
        return FromObject(extension->invoke({}, withValue));
    }
  }
  throw MissingMemberError(type_->Name(), std::string(name));
}

Expose Expose::CallGenericWith(std::span<const ExposedType* const> genericTypes, std::string_view name,
                               std::vector<ExposedValue> args) const {
  std::vector<std::type_index> wanted;
  wanted.reserve(genericTypes.size());
  for (const ExposedType* type : genericTypes) wanted.push_back(type ? type->CppType() : typeid(void));
  const ExposedFunction* method = nullptr;
  ForEachLevel(type_, flag_, [&](const ExposedType& level) {
    for (const ExposedFunction& candidate : level.Members().methods) {
      // The type arguments must agree exactly and in order; a derived type does not stand in for
      // its base.
      if (candidate.isGeneric && candidate.name == name && Reaches(candidate.isStatic, flag_) &&
          candidate.genericArguments == wanted && Accepts(candidate.parameters, args)) {
        method = &candidate;
        return true;
      }
    }
    return false;
  });
  if (method) return FromObject(method->invoke(value_, args));
  if (!value_.Empty()) {
    const std::vector<ExposedValue> withValue = Prepend(value_, args);
    for (const auto& [extended, extension] : Types().Extensions()) {
      if (extension->name == name && Is(type_, extended) && Accepts(extension->parameters, withValue))
        return FromObject(extension->invoke({}, withValue));
    }
  }
  throw MissingMemberError(type_->Name(), std::string(name));
}

std::vector<const ExposedType*> Expose::TypesOf(const std::vector<std::type_index>& types) {
  std::vector<const ExposedType*> exposed;
  exposed.reserve(types.size());
  for (const std::type_index& type : types) exposed.push_back(&Types().Describe(type));
  return exposed;
}

void Expose::ThrowCast(std::type_index wanted) const { ExposeBinding::ThrowWrongArgument(value_, wanted); }

std::string Expose::ToString() const {
  // With no value the type speaks for itself, so a view made from a type prints that type's full
  // name.
  if (!value_.Empty()) {
    const ExposedType& type = *value_.Type();
    return type.Ops().toString ? type.Ops().toString(value_.Address()) : type.FullName();
  }
  return type_ ? type_->FullName() : "null";
}

std::size_t Expose::GetHashCode() const {
  if (value_.Empty()) return 0;
  const ExposedType& type = *value_.Type();
  return type.Ops().hash ? type.Ops().hash(value_.Address()) : std::hash<const void*>{}(value_.Address());
}

std::vector<Expose> Expose::Elements() const {
  std::vector<Expose> elements;
  // A value that cannot be enumerated gives an empty list, not an error.
  if (value_.Empty() || !value_.Type()->Ops().enumerate) return elements;
  value_.Type()->Ops().enumerate(value_.Address(),
                                 [&elements](ExposedValue element) { elements.push_back(FromObject(element)); });
  return elements;
}

bool Expose::IsNumber(const ExposedValue& value) { return !value.Empty() && value.Type()->Ops().isNumber; }

Decimal Expose::ToDecimal(const ExposedValue& value) {
  static const std::string target = "Corvane::Utils::Decimal";
  if (!IsNumber(value)) ThrowNotConvertible(value, target);
  // Going through text keeps decimal fractions exact: a double that prints as 0.1 becomes 0.1 and
  // not its longer binary value. Text such as inf or nan parses but fails the finite test, and
  // both failures end in the same cast error.
  const std::string text = FromObject(value).ToString();
  try {
    Decimal number(text);
    if (boost::multiprecision::isfinite(number)) return number;
  } catch (const std::exception&) {
    // Not decimal text: reported below.
  }
  ThrowNotConvertible(value, target);
}

std::int32_t Expose::ToInt(const ExposedValue& value) {
  static const std::string target = "std::int32_t";
  if (!IsNumber(value)) ThrowNotConvertible(value, target);
  const std::string text = FromObject(value).ToString();
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be one integer in range: 2.5 stops at the point and 3000000000 overflows,
  // and both throw. Nothing is rounded or clamped.
  if (error != std::errc() || end != text.data() + text.size()) ThrowNotConvertible(value, target);
  return number;
}

bool Expose::Equals(const Expose& left, const Expose& right) {
  // An empty left side has no value to call members on, so it is settled here and equals only
  // another empty value.
  if (left.value_.Empty()) return right.value_.Empty();
  return left.Equals(right.value_);
}

// Goes from the type's own operator to decimals, its `Equals` function and then the stored
// comparison or identity. An exception means no answer, even one thrown inside the operator. Under
// the decimal step an int 2 and a double 2.0 are equal though their types differ.
bool Expose::Equals(const ExposedValue& other) const {
  try {
    return ReadBool(Call("op_Equality", other));
  } catch (const std::exception&) {
  }
  try {
    return ToDecimal(value_) == ToDecimal(other);
  } catch (const std::exception&) {
  }
  try {
    return ReadBool(Call("Equals", other));
  } catch (const std::exception&) {
  }
  if (value_.Empty()) return other.Empty();
  if (other.Empty()) return false;
  const ExposedType& type = *value_.Type();
  // `equals` gets two bare addresses, so it may run only when both values have the same C++ type.
  if (type.Ops().equals && type.CppType() == other.Type()->CppType())
    return type.Ops().equals(value_.Address(), other.Address());
  return value_.SameAs(other);
}

int Expose::Compare(const ExposedValue& left, const ExposedValue& right) {
  // Empty sorts below a value and level with empty: empty against 5 gives -1, and 5 against empty
  // gives 1.
  if (left.Empty()) return right.Empty() ? 0 : -1;
  if (right.Empty()) return 1;
  const ExposedType& type = *left.Type();
  if (type.Ops().compare && type.CppType() == right.Type()->CppType())
    return type.Ops().compare(left.Address(), right.Address());
  return -1;
}

bool Expose::GreaterThan(const Expose& w, const ExposedValue& o) {
  try {
    // The static view holds no value, so `CallWith` skips its steps that need one and looks for a
    // static function, on the type or its bases, that takes both operands. A missing operator or a
    // result that is not a bool throws and leads on to decimals.
    return ReadBool(Expose(w.type_, {}, k_StaticMemberFlags).Call("op_GreaterThan", w.value_, o));
  } catch (const std::exception&) {
  }
  try {
    return ToDecimal(w.value_) > ToDecimal(o);
  } catch (const std::exception&) {
  }
  return Compare(w.value_, o) > 0;
}

// Runs the same steps as `GreaterThan` and does not negate it, so two equal numbers can make both
// false.
bool Expose::LessThan(const Expose& w, const ExposedValue& o) {
  try {
    return ReadBool(Expose(w.type_, {}, k_StaticMemberFlags).Call("op_LessThan", w.value_, o));
  } catch (const std::exception&) {
  }
  try {
    return ToDecimal(w.value_) < ToDecimal(o);
  } catch (const std::exception&) {
  }
  return Compare(w.value_, o) < 0;
}

Expose Expose::Add(const Expose& w, const ExposedValue& o) {
  try {
    // Two numbers skip the operator lookup and add as decimals, so 1 and 0.5 give 1.5 and the sum
    // is a `Decimal`, not the operands' type.
    if (IsNumber(w.value_) && IsNumber(o)) return FromObject(ToDecimal(w.value_) + ToDecimal(o));
    return Expose(w.type_, {}, k_StaticMemberFlags).Call("op_Addition", w.value_, o);
  } catch (const std::exception&) {
  }
  // Reached when neither a decimal sum nor an operator gave a result. Text on either side joins as
  // text, and an empty side adds nothing: "hp " and 5 give "hp 5".
  if (w.value_.Get<std::string>()) return FromObject(w.ToString() + (o.Empty() ? "" : FromObject(o).ToString()));
  if (const std::string* text = o.Get<std::string>()) return FromObject((w.value_.Empty() ? "" : w.ToString()) + *text);
  try {
    return FromObject(ToDecimal(w.value_) + ToDecimal(o));
  } catch (const std::exception&) {
  }
  return {};
}

Expose Expose::Subtract(const Expose& w, const ExposedValue& o) {
  try {
    // The type's operator comes before decimals here. When it gives no result, 5 minus 0.5 becomes
    // the `Decimal` 4.5, and operands that are not numbers give an `Expose` without a value.
    return Expose(w.type_, {}, k_StaticMemberFlags).Call("op_Subtraction", w.value_, o);
  } catch (const std::exception&) {
  }
  try {
    return FromObject(ToDecimal(w.value_) - ToDecimal(o));
  } catch (const std::exception&) {
  }
  return {};
}

}  // namespace Corvane::Utils
