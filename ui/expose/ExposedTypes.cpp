/*
 * Builds and serves the catalogue that turns C++ types, names and engine field types into
 * `ExposedType` records. The constructor runs in a fixed order: built-in values, open generic
 * definitions, their closed collections, the registry's classes, and last the name index and
 * extensions. Lookups then read the maps filled along the way, and only `Describe` and `OfObject`
 * add to the catalogue later, in a separate cache. Records are heap-allocated and owned by the
 * catalogue, so the raw pointers that link them stay valid while it lives. `Current` swaps
 * catalogues when the registry changes and keeps the old ones.
 */
#include "ui/expose/ExposedTypes.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/expose/Decimal.h"
#include "ui/expose/Exposed.h"

namespace Corvane::Utils {

namespace {

// Shared with `CurrentRegistry` and `RetiredTypes` without a lock, so calls must stay on one
// thread.
std::unique_ptr<ExposedTypes>& CurrentTypes() {
  static std::unique_ptr<ExposedTypes> types;
  return types;
}
const engine::TypeRegistry*& CurrentRegistry() {
  static const engine::TypeRegistry* registry = nullptr;
  return registry;
}
/// Catalogues replaced by a newer one; kept, because values made under them point at their types.
std::vector<std::unique_ptr<ExposedTypes>>& RetiredTypes() {
  static std::vector<std::unique_ptr<ExposedTypes>> retired;
  return retired;
}

// Falls back to the raw `type_info` name when demangling fails, so callers get some text either
// way.
std::string Demangle(const char* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && readable ? readable : name;
  std::free(readable);  // NOLINT(cppcoreguidelines-no-malloc): the demangler's buffer comes from malloc
  return result;
}

/// The class name of a full name: what follows the last "::" outside template arguments.
std::string ShortName(const std::string& fullName) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < fullName.size(); ++i) {
    const char c = fullName[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    // For "Corvane::Windows::WindowsManager" start moves to 9, then 18, leaving "WindowsManager".
    // A "::" inside angle brackets is passed over because depth is above 0 there.
    if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') start = i + 2;
  }
  return fullName.substr(start);
}

// Indexes go through `at`, so a bad one throws std::out_of_range: -1 becomes a huge std::size_t
// and fails the same bounds check. The getter returns a copy of the element, which also lets it
// work for std::vector<bool>, whose elements have no addressable bool.
template <class E>
ExposedMembers ListMembers() {
  using List = std::vector<E>;
  return Exposed<List>()
      .Constructor()
      .Property("Count", [](const List& list) { return static_cast<std::int32_t>(list.size()); })
      .Method("Add", [](List& list, const E& element) { list.push_back(element); })
      .Indexer(
          [](const List& list, std::int32_t index) -> E { return list.at(static_cast<std::size_t>(index)); },
          [](List& list, std::int32_t index, const E& element) { list.at(static_cast<std::size_t>(index)) = element; })
      .Members();
}

// The two ways to write differ: "Add" throws on a key already present and leaves its value alone,
// while the indexer's setter inserts or overwrites. Reading an absent key throws and does not
// insert a default, as operator[] would.
template <class E>
ExposedMembers DictionaryMembers() {
  using Dictionary = std::map<std::string, E>;
  return Exposed<Dictionary>()
      .Constructor()
      .Property("Count", [](const Dictionary& dictionary) { return static_cast<std::int32_t>(dictionary.size()); })
      .Method("Add",
              [](Dictionary& dictionary, const std::string& key, const E& element) {
                if (!dictionary.emplace(key, element).second)
                  throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
              })
      .Method("ContainsKey",
              [](const Dictionary& dictionary, const std::string& key) { return dictionary.contains(key); })
      .Indexer(
          [](const Dictionary& dictionary, const std::string& key) -> E {
            const auto it = dictionary.find(key);
            if (it == dictionary.end()) throw std::out_of_range("The given key '" + key + "' was not present.");
            return it->second;
          },
          [](Dictionary& dictionary, const std::string& key, const E& element) { dictionary[key] = element; })
      .Members();
}

// Both properties have a getter only, so a pair taken from a dictionary is read-only by name.
template <class E>
ExposedMembers PairMembers() {
  using Pair = std::pair<const std::string, E>;
  return Exposed<Pair>()
      .Property("Key", [](const Pair& pair) { return pair.first; })
      .Property("Value", [](const Pair& pair) { return pair.second; })
      .Members();
}

}  // namespace

// The strict counterpart of `Find`, used by `ExposedValue::Of`, which needs a catalogued type to
// attach to the value.
const ExposedType& RequireExposedType(std::type_index type) {
  const ExposedType* found = ExposedTypes::Current().Find(type);
  if (!found) throw std::logic_error("'" + Demangle(type.name()) + "' is not an exposed type");
  return *found;
}

// Climbs one base at a time, converting the pointer at each step, because a base subobject may sit
// at another address than the whole value. A level with no upcast registered for its base leaves
// `converted` null, which ends the loop and yields null.
void* ExposedAddressAs(const ExposedType& type, void* data, std::type_index wanted) {
  const ExposedType* level = &type;
  while (level && data) {
    if (level->CppType() == wanted) return data;
    const ExposedType* base = level->Base();
    if (!base) return nullptr;
    void* converted = nullptr;
    for (const auto& [baseType, upcast] : level->Members().upcasts) {
      if (baseType == base->CppType()) converted = upcast(data);
    }
    data = converted;
    level = base;
  }
  return nullptr;
}

ExposedTypes& ExposedTypes::Current() {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Current();
  auto& types = CurrentTypes();
  // Registries are told apart by address, so classes added to the same registry after the build do
  // not trigger a new one.
  if (!types || CurrentRegistry() != &registry) {
    if (types) RetiredTypes().push_back(std::move(types));
    CurrentRegistry() = &registry;
    types = std::make_unique<ExposedTypes>(registry);
  }
  return *types;
}

// Frees the retired catalogues too, so no `ExposedValue` or type pointer obtained earlier may be
// used after this call.
void ExposedTypes::ResetForTests() {
  CurrentTypes().reset();
  CurrentRegistry() = nullptr;
  RetiredTypes().clear();
}

// The lookup maps use `emplace`, so the first type to claim a C++ type, field type or exact name
// keeps it. The returned reference survives later additions because `types_` stores pointers, not
// the records themselves.
ExposedType& ExposedTypes::Add(std::string name, std::string fullName, ExposedMembers members) {
  auto type = std::make_unique<ExposedType>();
  type->name_ = std::move(name);
  type->fullName_ = std::move(fullName);
  type->members_ = std::move(members);
  ExposedType& added = *type;
  types_.push_back(std::move(type));
  all_.push_back(&added);
  // Open generic definitions have typeid(void) and would all collide on that one key, so they are
  // left out.
  if (added.CppType() != std::type_index(typeid(void))) byType_.emplace(added.CppType(), &added);
  if (added.members_.fieldType) byFieldType_.emplace(added.members_.fieldType, &added);
  exact_.emplace(added.fullName_, &added);
  return added;
}

template <class T>
ExposedType& ExposedTypes::AddValue(std::string name, std::string fullName) {
  return Add(std::move(name), std::move(fullName), Exposed<T>().Members());
}

// Needs `list_`, `dictionary_` and the std::string type in place first. For int32 it adds
// "List<int32>", "Dictionary<string, int32>" and "KeyValuePair<string, int32>"; the first two also
// go into `closed_` so that `Close` can find them from definition and arguments.
template <class E>
void ExposedTypes::AddCollectionsOf(const ExposedType& element) {
  const std::string& e = element.Name();
  const std::string& fe = element.FullName();
  ExposedType& list = Add("List<" + e + ">", "std::vector<" + fe + ">", ListMembers<E>());
  list.genericDefinition_ = list_;
  list.genericArguments_ = {&element};
  closed_.emplace(std::make_pair(list_, list.genericArguments_), &list);

  const ExposedType& text = *Find(typeid(std::string));
  ExposedType& dictionary =
      Add("Dictionary<string, " + e + ">", "std::map<std::string, " + fe + ">", DictionaryMembers<E>());
  dictionary.genericDefinition_ = dictionary_;
  dictionary.genericArguments_ = {&text, &element};
  closed_.emplace(std::make_pair(dictionary_, dictionary.genericArguments_), &dictionary);
  Add("KeyValuePair<string, " + e + ">", "std::pair<const std::string, " + fe + ">", PairMembers<E>());
}

ExposedTypes::ExposedTypes(const engine::TypeRegistry& registry) : registry_(&registry) {
  ExposedMembers anything;
  // Ties the root to `ExposedValue`, so a parameter or element declared as "any value" resolves to
  // "object".
  anything.type = typeid(ExposedValue);
  ExposedType& root = Add("object", "object", std::move(anything));
  root.isRoot_ = true;
  root_ = &root;

  const ExposedType& flag = AddValue<bool>("bool", "bool");
  AddValue<std::int8_t>("int8", "std::int8_t");
  AddValue<std::int16_t>("int16", "std::int16_t");
  const ExposedType& int32 = AddValue<std::int32_t>("int32", "std::int32_t");
  const ExposedType& int64 = AddValue<std::int64_t>("int64", "std::int64_t");
  AddValue<std::uint8_t>("uint8", "std::uint8_t");
  AddValue<std::uint16_t>("uint16", "std::uint16_t");
  AddValue<std::uint32_t>("uint32", "std::uint32_t");
  AddValue<std::uint64_t>("uint64", "std::uint64_t");
  const ExposedType& single = AddValue<float>("float", "float");
  const ExposedType& dual = AddValue<double>("double", "double");
  const ExposedType& decimal = AddValue<Decimal>("decimal", "Corvane::Utils::Decimal");
  const ExposedType& text =
      Add("string", "std::string",
          Exposed<std::string>()
              .Property("Length", [](const std::string& s) { return static_cast<std::int32_t>(s.size()); })
              .Members());

  ExposedMembers listDefinition;
  ExposedType& list = Add("List", "std::vector", std::move(listDefinition));
  list.genericArity_ = 1;
  list_ = &list;
  ExposedMembers dictionaryDefinition;
  ExposedType& dictionary = Add("Dictionary", "std::map", std::move(dictionaryDefinition));
  dictionary.genericArity_ = 2;
  dictionary_ = &dictionary;
  AddCollectionsOf<bool>(flag);
  AddCollectionsOf<std::int32_t>(int32);
  AddCollectionsOf<std::int64_t>(int64);
  AddCollectionsOf<float>(single);
  AddCollectionsOf<double>(dual);
  AddCollectionsOf<Decimal>(decimal);
  AddCollectionsOf<std::string>(text);
  AddCollectionsOf<ExposedValue>(root);

  for (const engine::TypeRegistry::Entry* entry : registry.Entries()) {
    // Skips C++ types that already have a record, so a built-in such as std::string keeps its
    // members even if the registry lists it too.
    if (byType_.contains(entry->Type())) continue;
    const ExposedMembers* listed = entry->OwnTrait<ExposedMembers>();
    ExposedMembers members = listed ? *listed : ExposedMembers{};
    members.type = entry->Type();
    // Unlisted components and transforms still get identity-based operations; a class with its own
    // trait keeps the operations given there.
    if (!listed && (entry->IsComponent() || entry->IsTransform())) members.ops = ExposeBinding::ObjectValueOps();
    std::string fullName = members.fullName.empty() ? Demangle(entry->Type().name()) : members.fullName;
    std::string shortName = ShortName(fullName);
    ExposedType& type = Add(std::move(shortName), std::move(fullName), std::move(members));
    exact_.emplace(entry->Name(), &type);
    // `Find` sees only types added so far, so a base must come before its derived classes in the
    // registry's order for the link to be set.
    if (entry->Base()) type.base_ = Find(entry->Base()->Type());
    for (const std::type_index& interface : entry->DeclaredInterfaces())
      type.interfaces_.push_back(&Describe(interface));
  }

  // Runs after all types are added, so an extension of a class registered later still resolves to
  // its real record and not a bare one.
  for (const ExposedType* type : all_) {
    IndexName(type->Name(), *type);
    IndexName(type->FullName(), *type);
    for (const auto& [extended, function] : type->Members().extensions)
      extensions_.emplace_back(&Describe(extended), &function);
  }
}

// With A::Item and B::Item, "Item" becomes null while both full names still resolve. A third Item
// leaves it null.
void ExposedTypes::IndexName(const std::string& name, const ExposedType& type) {
  const auto [it, added] = byName_.emplace(name, &type);
  // A type whose short and full names coincide is listed twice under one name; only another type makes it ambiguous.
  if (!added && it->second != &type) it->second = nullptr;
}

const ExposedType* ExposedTypes::Find(std::type_index type) const {
  const auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// Bare types live in `described_` and not in `all_`, so they stay out of name lookup and
// `AllTypes`. Repeated calls return the same record, which keeps pointer comparison meaningful.
const ExposedType& ExposedTypes::Describe(std::type_index type) const {
  if (const ExposedType* found = Find(type)) return *found;
  auto& described = described_[type];
  if (!described) {
    described = std::make_unique<ExposedType>();
    described->fullName_ = Demangle(type.name());
    described->name_ = ShortName(described->fullName_);
    described->members_.type = type;
  }
  return *described;
}

// Tries the exact C++ class, then the registry entry under the component's own type name, then a
// bare type.
const ExposedType& ExposedTypes::OfObject(const engine::Object& object) const {
  const std::type_index type = typeid(object);
  if (const ExposedType* found = Find(type)) return *found;
  if (const auto* component = dynamic_cast<const engine::Component*>(&object)) {
    if (const engine::TypeRegistry::Entry* entry = registry_->Find(component->TypeName())) {
      if (const ExposedType* found = Find(entry->Type())) return *found;
    }
  }
  const ExposedType& described = Describe(type);
  // `Find` failed for this type above, so `Describe` must have put it in `described_` and `at`
  // cannot throw.
  described_.at(type)->members_.ops = ExposeBinding::ObjectValueOps();
  return described;
}

const ExposedType* ExposedTypes::FindExact(std::string_view name) const {
  const auto it = exact_.find(name);
  return it == exact_.end() ? nullptr : it->second;
}

// An unknown name gives null with `ambiguous` false; a stored null gives null with `ambiguous`
// true.
ExposedTypes::NameLookup ExposedTypes::FindByName(std::string_view name) const {
  const auto it = byName_.find(name);
  if (it == byName_.end()) return {};
  return {it->second, it->second == nullptr};
}

// Arguments match by record address and order, so a wrong count or a key type other than string
// finds nothing.
const ExposedType* ExposedTypes::Close(const ExposedType& definition,
                                       std::span<const ExposedType* const> arguments) const {
  const auto it =
      closed_.find(std::make_pair(&definition, std::vector<const ExposedType*>(arguments.begin(), arguments.end())));
  return it == closed_.end() ? nullptr : it->second;
}

const ExposedType* ExposedTypes::ForFieldType(const engine::FieldType& fieldType) const {
  const auto it = byFieldType_.find(&fieldType);
  return it == byFieldType_.end() ? nullptr : it->second;
}

}  // namespace Corvane::Utils
