#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/expose/ExposedType.h"

namespace engine {
class FieldType;
class Object;
class TypeRegistry;
}  // namespace engine

namespace Corvane::Utils {

/// Every type `Expose` knows, built once from a `TypeRegistry`: the built-in values (numbers, text, "object"), the
/// generic collections `List<E>` and `Dictionary<string, E>` over them, and every registered class with the members
/// its `ExposedMembers` trait lists. Main thread only.
class ExposedTypes {
 public:
  explicit ExposedTypes(const engine::TypeRegistry& registry);
  ExposedTypes(const ExposedTypes&) = delete;
  ExposedTypes& operator=(const ExposedTypes&) = delete;

  /// The catalogue of `TypeRegistry::Current()`, built on first use (and again when another registry is installed;
  /// values made before then keep their types alive).
  static ExposedTypes& Current();
  static void ResetForTests();

  /// "object", the type every value is assignable to.
  const ExposedType& Root() const { return *root_; }
  /// The exposed type of a C++ type, or null.
  const ExposedType* Find(std::type_index type) const;
  /// As `Find`, with a bare type (names only) made up for a C++ type nothing exposes, such as an interface.
  const ExposedType& Describe(std::type_index type) const;
  /// The run-time type of an engine object.
  const ExposedType& OfObject(const engine::Object& object) const;

  /// A registry name ("WindowsManager") or a full name ("Corvane::Windows::WindowsManager"), exactly; null otherwise.
  const ExposedType* FindExact(std::string_view name) const;
  /// By short or full name. `ambiguous` is set when the name denotes more than one type.
  struct NameLookup {
    const ExposedType* type = nullptr;
    bool ambiguous = false;
  };
  NameLookup FindByName(std::string_view name) const;

  /// `definition` closed with `arguments`, or null when no such closed type is exposed.
  const ExposedType* Close(const ExposedType& definition, std::span<const ExposedType* const> arguments) const;

  /// The type whose values a described field of `fieldType` holds, or null.
  const ExposedType* ForFieldType(const engine::FieldType& fieldType) const;

  /// Every type, built-ins first, then the registry's in its order.
  const std::vector<const ExposedType*>& AllTypes() const { return all_; }
  /// The functions that extend other types, with the type each extends.
  const std::vector<std::pair<const ExposedType*, const ExposedFunction*>>& Extensions() const { return extensions_; }

 private:
  ExposedType& Add(std::string name, std::string fullName, ExposedMembers members);
  template <class T>
  ExposedType& AddValue(std::string name, std::string fullName);
  template <class E>
  void AddCollectionsOf(const ExposedType& element);
  void IndexName(const std::string& name, const ExposedType& type);

  const engine::TypeRegistry* registry_;
  std::vector<std::unique_ptr<ExposedType>> types_;
  std::vector<const ExposedType*> all_;
  const ExposedType* root_ = nullptr;
  const ExposedType* list_ = nullptr;
  const ExposedType* dictionary_ = nullptr;
  std::unordered_map<std::type_index, const ExposedType*> byType_;
  std::map<std::string, const ExposedType*, std::less<>> exact_;
  /// Null marks a name that denotes more than one type.
  std::map<std::string, const ExposedType*, std::less<>> byName_;
  std::map<std::pair<const ExposedType*, std::vector<const ExposedType*>>, const ExposedType*> closed_;
  std::unordered_map<const engine::FieldType*, const ExposedType*> byFieldType_;
  std::vector<std::pair<const ExposedType*, const ExposedFunction*>> extensions_;
  mutable std::unordered_map<std::type_index, std::unique_ptr<ExposedType>> described_;
};

}  // namespace Corvane::Utils
