#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "ui/expose/ExposedValue.h"

namespace engine {
class FieldType;
}

namespace Corvane::Utils {

using ExposedArgs = std::span<const ExposedValue>;
/// The C++ types of a parameter list, by position. `ExposedValue` stands for "any value".
using ParameterTypes = std::vector<std::type_index>;

/// A property (or a record field) reached by name.
struct ExposedProperty {
  std::string name;
  bool isStatic = false;
  std::function<ExposedValue(const ExposedValue& self)> get;
  /// Empty for a read-only property.
  std::function<void(const ExposedValue& self, const ExposedValue& value)> set;
};

/// A method, constructor, extension function or one function held in a delegate field.
struct ExposedFunction {
  std::string name;
  bool isStatic = false;
  ParameterTypes parameters;
  /// For one instantiation of a generic method: its type arguments.
  bool isGeneric = false;
  ParameterTypes genericArguments;
  /// Throws what the function throws, and ExposeCastError for an argument of the wrong type.
  std::function<ExposedValue(const ExposedValue& self, ExposedArgs args)> invoke;
};

/// An indexed property; the first registered for a parameter list is the default one.
struct ExposedIndexer {
  ParameterTypes parameters;
  std::function<ExposedValue(const ExposedValue& self, ExposedArgs indexes)> get;
  /// Empty for a read-only indexer.
  std::function<void(const ExposedValue& self, ExposedArgs indexes, const ExposedValue& value)> set;
};

/// A field holding functions (a std::function, or a list of them called in order).
struct ExposedDelegateField {
  std::string name;
  /// The functions the field holds on `self`, in call order.
  std::function<std::vector<ExposedFunction>(const ExposedValue& self)> functions;
};

/// What values of one type can do; an operation left null is one the type lacks.
struct ExposedValueOps {
  std::string (*toString)(const void* value) = nullptr;
  bool (*equals)(const void* left, const void* right) = nullptr;
  int (*compare)(const void* left, const void* right) = nullptr;
  std::size_t (*hash)(const void* value) = nullptr;
  void (*enumerate)(const void* value, const std::function<void(ExposedValue)>& yield) = nullptr;
  std::shared_ptr<void> (*copy)(const void* value) = nullptr;
  void (*assign)(void* to, const void* from) = nullptr;
  bool isNumber = false;
  /// Values are engine objects, held by handle.
  bool isObject = false;
};

/// What a class offers by name, attached to its `TypeRegistry` entry as a trait (see `Exposed<T>`).
struct ExposedMembers {
  std::string fullName;
  std::type_index type = typeid(void);
  ExposedValueOps ops;
  std::vector<ExposedProperty> properties;
  std::vector<ExposedFunction> methods;
  std::vector<ExposedFunction> constructors;
  std::vector<ExposedIndexer> indexers;
  std::vector<ExposedDelegateField> delegates;
  /// Functions that extend another class, each taking a value of it first.
  std::vector<std::pair<std::type_index, ExposedFunction>> extensions;
  /// Converts a pointer to a value of this type into one to its base class, by the base's C++ type.
  std::vector<std::pair<std::type_index, void* (*)(void*)>> upcasts;
  /// How `Describe` lists a field of this type, when it can.
  const engine::FieldType* fieldType = nullptr;
};

/// A type as `Expose` sees it: names, base, interfaces, generic shape and members.
class ExposedType {
 public:
  /// The class name without its namespace ("WindowsManager", "List<int32>").
  const std::string& Name() const { return name_; }
  /// With its namespace ("Corvane::Windows::WindowsManager").
  const std::string& FullName() const { return fullName_; }
  /// typeid(void) for an open generic definition.
  std::type_index CppType() const { return members_.type; }
  const ExposedType* Base() const { return base_; }
  const std::vector<const ExposedType*>& Interfaces() const { return interfaces_; }

  /// "any value": every type is assignable to it.
  bool IsRoot() const { return isRoot_; }
  /// An open generic definition ("List") waiting for its type arguments.
  bool IsGenericDefinition() const { return genericArity_ > 0; }
  int GenericArity() const { return genericArity_; }
  /// For a closed generic type: its definition and arguments.
  const ExposedType* GenericDefinition() const { return genericDefinition_; }
  const std::vector<const ExposedType*>& GenericArguments() const { return genericArguments_; }

  const ExposedMembers& Members() const { return members_; }
  const ExposedValueOps& Ops() const { return members_.ops; }

 private:
  friend class ExposedTypes;
  std::string name_;
  std::string fullName_;
  const ExposedType* base_ = nullptr;
  std::vector<const ExposedType*> interfaces_;
  bool isRoot_ = false;
  int genericArity_ = 0;
  const ExposedType* genericDefinition_ = nullptr;
  std::vector<const ExposedType*> genericArguments_;
  ExposedMembers members_;
};

}  // namespace Corvane::Utils
