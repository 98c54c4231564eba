#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/json/JsonField.h"
#include "engine/json/JsonPath.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"

namespace engine {

class ReferenceFieldType;

/// What a described field holds.
enum class FieldKind {
  Value,      ///< a number, flag, text, enum, math value or anything else with a `JsonField`
  Asset,      ///< a shared asset (texture, text, config, template), written as its resource path
  Record,     ///< a plain record (`ENGINE_RECORD`), its fields described member by member
  List,       ///< a std::vector of any of these
  Reference,  ///< an `ObjectRef` to a game object or component: a path inside the template, or a template asset
};

/// What reading a field from a template or asset file needs besides the JSON: the place for error messages and the
/// way to resolve references.
class FieldReadContext {
 public:
  explicit FieldReadContext(bool strict) : strict_(strict) {}
  virtual ~FieldReadContext() = default;

  JsonPath& Path() { return path_; }
  /// Whether members a record does not declare are errors (they are in asset files; "$" members are always allowed).
  bool Strict() const { return strict_; }

  /// A reference written as a path ("Body/Wheel", "" for the root of the file it is written in), to be set on
  /// `field` once the whole tree exists. Throws JsonError where paths have no meaning (config files).
  virtual void DeferReference(std::string path, void* field, const ReferenceFieldType& type) = 0;
  /// The root object of the template asset at `assetPath`, loaded when needed; throws AssetError.
  virtual GameObject* TemplateRoot(std::string_view assetPath) = 0;

 private:
  JsonPath path_;
  bool strict_;
};

/// Maps the objects of an original tree to their clones while a clone's fields are copied.
class FieldCopyContext {
 public:
  virtual ~FieldCopyContext() = default;
  /// The clone of `original` when it is part of the cloned tree, otherwise `original` itself.
  virtual Object* Map(Object* original) const = 0;
};

/// The operations on one C++ field type, shared by every field of that type: reading from JSON, copying with
/// references remapped, and listing references. `FieldTypeOf<T>()` gives the one instance for T.
class FieldType {
 public:
  virtual ~FieldType() = default;
  virtual FieldKind Kind() const = 0;
  /// For messages: "float", "list of reference to Transform", "LevelInfo".
  virtual std::string Label() const = 0;
  /// Fills the field from JSON; throws JsonError at `context.Path()` when the value does not fit.
  virtual void Read(const Json& in, void* field, FieldReadContext& context) const = 0;
  /// `to = from`, with every reference mapped through `context`.
  virtual void Copy(const void* from, void* to, const FieldCopyContext& context) const = 0;
  /// Calls `visit` with every live object the field refers to.
  virtual void ForEachReference(const void* /*field*/, const std::function<void(Object*)>& /*visit*/) const {}
};

/// The reference kinds' extra operations, used to resolve deferred paths.
class ReferenceFieldType : public FieldType {
 public:
  FieldKind Kind() const override { return FieldKind::Reference; }
  /// The object a path names (`object`) as the field wants it: the object itself or its component of the field's
  /// type; null when it has none.
  virtual Object* Pick(GameObject* object) const = 0;
  virtual void Set(void* field, Object* target) const = 0;
  /// "GameObject", "Transform", a component's type name.
  virtual std::string TargetName() const = 0;
};

template <class T>
const FieldType& FieldTypeOf();

namespace detail {

template <class T>
concept HasJsonField = requires(const Json& in, JsonPath& path, T& value) {
  JsonField<T>::Check(in, path);
  JsonField<T>::Read(in, value);
};

template <class T>
struct IsObjectRef : std::false_type {};
template <class U>
struct IsObjectRef<ObjectRef<U>> : std::true_type {
  using Target = U;
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};

template <class T>
struct IsAssetPointer : std::false_type {};
template <class A>
requires std::is_base_of_v<Asset, A>
struct IsAssetPointer<std::shared_ptr<A>> : std::true_type {
};

template <class T>
std::string ValueLabel() {
  if constexpr (std::is_same_v<T, bool>)
    return "bool";
  else if constexpr (std::is_enum_v<T>)
    return "enum";
  else if constexpr (std::is_integral_v<T>)
    return "int";
  else if constexpr (std::is_floating_point_v<T>)
    return "float";
  else if constexpr (std::is_same_v<T, std::string>)
    return "string";
  else if constexpr (std::is_same_v<T, Vector2>)
    return "Vector2";
  else if constexpr (std::is_same_v<T, Vector3>)
    return "Vector3";
  else if constexpr (std::is_same_v<T, Vector4>)
    return "Vector4";
  else if constexpr (std::is_same_v<T, Quaternion>)
    return "Quaternion";
  else if constexpr (std::is_same_v<T, Color>)
    return "Color";
  else if constexpr (std::is_same_v<T, Rect>)
    return "Rect";
  else
    return "value";
}

/// Anything `JsonField` reads and writes; copied by assignment.
template <class T>
class ValueFieldType final : public FieldType {
 public:
  FieldKind Kind() const override { return IsAssetPointer<T>::value ? FieldKind::Asset : FieldKind::Value; }
  std::string Label() const override { return IsAssetPointer<T>::value ? "asset" : ValueLabel<T>(); }
  void Read(const Json& in, void* field, FieldReadContext& context) const override {
    JsonField<T>::Check(in, context.Path());
    JsonField<T>::Read(in, *static_cast<T*>(field));
  }
  void Copy(const void* from, void* to, const FieldCopyContext& /*context*/) const override {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
  }
};

/// A list is read whole: a JSON array (null reads as empty) replaces every element.
template <class E>
class ListFieldType final : public FieldType {
 public:
  FieldKind Kind() const override { return FieldKind::List; }
  std::string Label() const override { return "list of " + FieldTypeOf<E>().Label(); }
  void Read(const Json& in, void* field, FieldReadContext& context) const override {
    auto& list = *static_cast<std::vector<E>*>(field);
    if (in.is_null()) {
      list.clear();
      return;
    }
    if (!in.is_array()) context.Path().Fail("an array", in);
    list.clear();
    list.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      context.Path().PushIndex(i);
      FieldTypeOf<E>().Read(in[i], &list[i], context);
      context.Path().Pop();
    }
  }
  void Copy(const void* from, void* to, const FieldCopyContext& context) const override {
    const auto& source = *static_cast<const std::vector<E>*>(from);
    auto& target = *static_cast<std::vector<E>*>(to);
    target.clear();
    target.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) FieldTypeOf<E>().Copy(&source[i], &target[i], context);
  }
  void ForEachReference(const void* field, const std::function<void(Object*)>& visit) const override {
    for (const E& element : *static_cast<const std::vector<E>*>(field))
      FieldTypeOf<E>().ForEachReference(&element, visit);
  }
};

/// A record read member by member, so references inside it resolve like any other field.
template <JsonRecord R>
class RecordFieldType final : public FieldType {
 public:
  FieldKind Kind() const override { return FieldKind::Record; }
  std::string Label() const override { return std::string(R::recordName); }
  void Read(const Json& in, void* field, FieldReadContext& context) const override {
    if (in.is_null()) return;
    if (!in.is_object()) context.Path().Fail("an object", in);
    auto& record = *static_cast<R*>(field);
    std::vector<std::string_view> names;
    R::VisitRecordFields([&](std::string_view name, auto member) {
      using Member = std::remove_cvref_t<decltype(record.*member)>;
      names.push_back(name);
      const auto it = in.find(name);
      if (it == in.end()) return;
      context.Path().PushMember(name);
      FieldTypeOf<Member>().Read(*it, &(record.*member), context);
      context.Path().Pop();
    });
    if (context.Strict()) {
      for (const auto& [key, value] : in.items()) {
        if (key.starts_with('$') || std::find(names.begin(), names.end(), key) != names.end()) continue;
        context.Path().FailWith("unknown field '" + key + "' of " + Label());
      }
    }
  }
  void Copy(const void* from, void* to, const FieldCopyContext& context) const override {
    const auto& source = *static_cast<const R*>(from);
    auto& target = *static_cast<R*>(to);
    R::VisitRecordFields([&](std::string_view, auto member) {
      using Member = std::remove_cvref_t<decltype(target.*member)>;
      FieldTypeOf<Member>().Copy(&(source.*member), &(target.*member), context);
    });
  }
  void ForEachReference(const void* field, const std::function<void(Object*)>& visit) const override {
    const auto& record = *static_cast<const R*>(field);
    R::VisitRecordFields([&](std::string_view, auto member) {
      using Member = std::remove_cvref_t<decltype(record.*member)>;
      FieldTypeOf<Member>().ForEachReference(&(record.*member), visit);
    });
  }
};

/// A weak handle to a game object or one of its components. In JSON: null, a path inside the template
/// ("Body/Wheel"; "" is the root of the file it is written in), or {"asset": "Levels/Level01"} for the root of a
/// template asset.
template <class U>
class ObjectRefFieldType final : public ReferenceFieldType {
 public:
  std::string Label() const override { return "reference to " + TargetName(); }
  std::string TargetName() const override {
    if constexpr (requires { U::kTypeName; }) {
      return std::string(U::kTypeName);
    } else if constexpr (std::is_same_v<U, GameObject>) {
      return "GameObject";
    } else {
      return "object";
    }
  }
  Object* Pick(GameObject* object) const override {
    if (!object) return nullptr;
    if constexpr (std::is_same_v<U, GameObject> || std::is_same_v<U, Object>) {
      return object;
    } else {
      return object->GetComponent<U>();
    }
  }
  void Set(void* field, Object* target) const override {
    *static_cast<ObjectRef<U>*>(field) = target ? dynamic_cast<U*>(target) : nullptr;
  }
  void Read(const Json& in, void* field, FieldReadContext& context) const override {
    auto& reference = *static_cast<ObjectRef<U>*>(field);
    if (in.is_null()) {
      reference.Reset();
    } else if (in.is_string()) {
      reference.Reset();
      context.DeferReference(in.get<std::string>(), field, *this);
    } else if (in.is_object() && in.size() == 1 && in.contains("asset") && in["asset"].is_string()) {
      const std::string assetPath = in["asset"].get<std::string>();
      Object* target = Pick(context.TemplateRoot(assetPath));
      if (!target) context.Path().FailWith("template '" + assetPath + "' has no " + TargetName() + " on its root");
      Set(field, target);
    } else {
      context.Path().Fail("a path, {\"asset\": <template path>} or null", in);
    }
  }
  void Copy(const void* from, void* to, const FieldCopyContext& context) const override {
    Object* original = static_cast<const ObjectRef<U>*>(from)->Get();
    Set(to, original ? context.Map(original) : nullptr);
  }
  void ForEachReference(const void* field, const std::function<void(Object*)>& visit) const override {
    if (Object* target = static_cast<const ObjectRef<U>*>(field)->Get()) visit(target);
  }
};

}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
  if constexpr (detail::IsObjectRef<T>::value) {
    static const detail::ObjectRefFieldType<typename detail::IsObjectRef<T>::Target> type;
    return type;
  } else if constexpr (detail::IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
    static const detail::ListFieldType<typename detail::IsVector<T>::Element> type;
    return type;
  } else if constexpr (JsonRecord<T>) {
    static const detail::RecordFieldType<T> type;
    return type;
  } else {
    static_assert(detail::HasJsonField<T>,
                  "a described field needs a JsonField specialisation (or to be a record, list or ObjectRef); for "
                  "assets include engine/assets/AssetJson.h");
    static const detail::ValueFieldType<T> type;
    return type;
  }
}

}  // namespace engine
