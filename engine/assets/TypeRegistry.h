#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/assets/FieldType.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"

namespace engine {

/// The classes that templates, asset files and the module system create by name. Filled once at start-up, in one
/// explicit fixed order (engine types first, then each layer's), never by self-registering statics. For each class:
/// its name, its registered base, the interfaces it declares, static traits, and factories. Components, transforms
/// and data assets (`ScriptableObject`) get their factories when registered; other classes ask for one with
/// `Creates<Base>()`. Main thread only.
class TypeRegistry {
 public:
  class Entry {
   public:
    const std::string& Name() const { return name_; }
    std::type_index Type() const { return type_; }
    /// The registered base class, or null.
    const Entry* Base() const { return base_; }
    /// The interfaces this class itself declares (its bases' come through `TypeRegistry::Implements`).
    const std::vector<std::type_index>& DeclaredInterfaces() const { return interfaces_; }

    bool IsComponent() const { return isComponent_; }
    bool IsTransform() const { return static_cast<bool>(createObject_); }
    bool IsScriptableObject() const { return isScriptableObject_; }

    /// A new instance as a `B`, or null when the class was not registered as creatable as one.
    template <class B>
    std::unique_ptr<B> Create() const {
      const auto it = factories_.find(std::type_index(typeid(B)));
      if (it == factories_.end()) return nullptr;
      return std::any_cast<const std::function<std::unique_ptr<B>()>&>(it->second)();
    }
    template <class B>
    bool CanCreate() const {
      return factories_.contains(std::type_index(typeid(B)));
    }
    /// `Create<Component>()` without its look-up, for code that makes many (cloning); null when the class cannot
    /// be made as a component.
    std::unique_ptr<Component> CreateComponent() const { return createComponent_ ? (*createComponent_)() : nullptr; }
    bool CanCreateComponent() const { return createComponent_ != nullptr; }
    /// Whether instances of the class are behaviours.
    bool IsBehaviour() const { return isBehaviour_; }

    /// For transform classes: a new game object whose transform is of this class.
    GameObject* CreateObject(std::string name, Transform* parent) const {
      return createObject_(std::move(name), parent);
    }

    /// For data assets: fills `asset` (of this class) from its file's JSON root.
    void ReadFields(const Json& root, ScriptableObject& asset, FieldReadContext& context) const;

    /// The trait of type `Trait` declared on this class itself, or null (see `TypeRegistry::FindTrait`).
    template <class Trait>
    const Trait* OwnTrait() const {
      const auto it = traits_.find(std::type_index(typeid(Trait)));
      return it == traits_.end() ? nullptr : std::any_cast<Trait>(&it->second);
    }

   private:
    friend class TypeRegistry;
    Entry(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    std::string name_;
    std::type_index type_;
    const Entry* base_ = nullptr;
    std::vector<std::type_index> interfaces_;
    std::unordered_map<std::type_index, std::any> traits_;
    std::unordered_map<std::type_index, std::any> factories_;
    std::function<GameObject*(std::string, Transform*)> createObject_;
    std::function<void(const Json&, ScriptableObject&, FieldReadContext&)> readFields_;
    /// The `Component` factory held in `factories_`.
    const std::function<std::unique_ptr<Component>()>* createComponent_ = nullptr;
    bool isComponent_ = false;
    bool isBehaviour_ = false;
    bool isScriptableObject_ = false;
  };

  /// Adds to the entry just registered.
  template <class T>
  class Builder {
   public:
    /// `B` must be registered already (bases before derived classes).
    template <class B>
    Builder& Base() {
      static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
      entry_.base_ = registry_.RequireEntry(std::type_index(typeid(B)), entry_.name_);
      return *this;
    }
    template <class... Interfaces>
    Builder& Implements() {
      static_assert((std::is_base_of_v<Interfaces, T> && ...), "a class implements only its own bases");
      (entry_.interfaces_.emplace_back(typeid(Interfaces)), ...);
      return *this;
    }
    /// Attaches a static trait (any copyable value, one per trait type) that `FindTrait` reads.
    template <class Trait>
    Builder& With(Trait trait) {
      entry_.traits_.insert_or_assign(std::type_index(typeid(Trait)), std::any(std::move(trait)));
      return *this;
    }
    /// Lets `Create<B>()` make instances of T as B.
    template <class B>
    Builder& Creates() {
      static_assert(std::is_base_of_v<B, T> && std::is_default_constructible_v<T>);
      std::function<std::unique_ptr<B>()> factory = [] {
        if constexpr (std::is_base_of_v<Component, T>) {
          return MakeComponent<T>();  // notes the hooks the class overrides
        } else {
          return std::make_unique<T>();
        }
      };
      std::any& stored =
          entry_.factories_.insert_or_assign(std::type_index(typeid(B)), std::move(factory)).first->second;
      if constexpr (std::is_same_v<B, Component>) {
        entry_.createComponent_ = std::any_cast<std::function<std::unique_ptr<B>()>>(&stored);
      }
      return *this;
    }
    const Entry& Get() const { return entry_; }

   private:
    friend class TypeRegistry;
    Builder(TypeRegistry& registry, Entry& entry) : registry_(registry), entry_(entry) {}
    TypeRegistry& registry_;
    Entry& entry_;
  };

  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  /// Registers T under `name` (by default its `ENGINE_TYPE` name or record name). A name or class registered twice
  /// throws std::logic_error.
  template <class T>
  Builder<T> Register(std::string name = std::string(DefaultName<T>()));

  const Entry* Find(std::string_view name) const;
  const Entry* Find(std::type_index type) const;
  /// The entry of `component`'s own class, or null. As `Find(std::type_index)`, with the classes found kept by their
  /// `type_info`: cloning asks for the same few classes thousands of times.
  const Entry* FindClassOf(const Component& component) const;
  template <class T>
  const Entry* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  /// Every entry, in registration order.
  const std::vector<const Entry*>& Entries() const { return order_; }

  /// True when `entry` or one of its registered bases declares `interface`.
  bool Implements(const Entry& entry, std::type_index interface) const;
  template <class I>
  bool Implements(const Entry& entry) const {
    return Implements(entry, std::type_index(typeid(I)));
  }
  /// The classes that implement `interface`, in registration order.
  std::vector<const Entry*> TypesImplementing(std::type_index interface) const;
  /// True when `entry` is `base` or registered below it.
  static bool IsA(const Entry& entry, const Entry& base);

  /// The trait declared on `entry` or, when it declares none, on its nearest registered base; null when none does.
  template <class Trait>
  const Trait* FindTrait(const Entry& entry) const {
    for (const Entry* e = &entry; e; e = e->base_) {
      if (const Trait* trait = e->OwnTrait<Trait>()) return trait;
    }
    return nullptr;
  }

  /// The registry templates, asset files and `Instantiate` use. Installed by the program (or a test) and kept by it.
  static void SetCurrent(TypeRegistry* registry);
  /// Throws std::logic_error when none is installed.
  static TypeRegistry& Current();
  static TypeRegistry* CurrentOrNull();

 private:
  template <class T>
  static constexpr std::string_view DefaultName() {
    if constexpr (requires { T::kTypeName; }) {
      return T::kTypeName;
    } else if constexpr (requires { T::recordName; }) {
      return T::recordName;
    } else {
      return {};
    }
  }

  Entry& Add(std::string name, std::type_index type);
  const Entry* RequireEntry(std::type_index type, const std::string& forName) const;

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<const Entry*> order_;
  std::map<std::string, Entry*, std::less<>> byName_;
  std::unordered_map<std::type_index, Entry*> byType_;
  mutable std::unordered_map<const std::type_info*, const Entry*> found_;  // hits of FindClassOf only
};

template <class T>
TypeRegistry::Builder<T> TypeRegistry::Register(std::string name) {
  Entry& entry = Add(std::move(name), std::type_index(typeid(T)));
  Builder<T> builder(*this, entry);
  if constexpr (std::is_base_of_v<Component, T>) {
    entry.isComponent_ = true;
    entry.isBehaviour_ = std::is_base_of_v<Behaviour, T>;
    if constexpr (std::is_base_of_v<Transform, T>) {
      entry.createObject_ = [](std::string objectName, Transform* parent) {
        return GameObject::Create<T>(std::move(objectName), parent);
      };
    } else if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      builder.template Creates<Component>();
    }
  }
  if constexpr (std::is_base_of_v<ScriptableObject, T>) {
    entry.isScriptableObject_ = true;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      builder.template Creates<ScriptableObject>();
    }
    entry.readFields_ = [](const Json& root, ScriptableObject& asset, FieldReadContext& context) {
      if constexpr (JsonRecord<T>) {
        FieldTypeOf<T>().Read(root, &static_cast<T&>(asset), context);
      } else {
        for (const auto& [key, value] : root.items()) {
          if (!key.starts_with('$')) context.Path().FailWith("unknown field '" + key + "'");
        }
      }
    };
  }
  return builder;
}

}  // namespace engine
