/*
 * Builds a template's tree of live objects from its JSON in three passes. `Load` first lets
 * `BuildEntry` recurse through the file, creating or cloning objects and applying their
 * properties, components and children; references deferred on the way are queued in `pending_`.
 * `ResolveReferences` then looks their paths up in the finished tree, and `NotifyFieldsLoaded`
 * tells the components. The shared `Path()` is pushed before a member is read and popped after it,
 * so a failure, which leaves by exception, finds it still pointing at the faulty member.
 * `fileRoot_` lets `Load` destroy a half-built tree.
 */
#include "engine/assets/TemplateLoader.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/AssetError.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectCloner.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/AwakeBatch.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/json/JsonError.h"

namespace engine {

namespace {

const std::initializer_list<std::string_view> objectMembers = {"name",      "active", "tag",        "layer",
                                                               "transform", "rect",   "components", "children"};
const std::initializer_list<std::string_view> useMembers = {"use",       "name", "active",     "tag",      "layer",
                                                            "transform", "rect", "components", "children", "overrides"};
// There is no "children" here: an override changes objects that already exist and cannot add new
// ones.
const std::initializer_list<std::string_view> overrideMembers = {"path",  "name",      "active", "tag",
                                                                 "layer", "transform", "rect",   "components"};
// The members `ApplyTransform` handles itself; `ReadFields` lets them pass even when the
// transform's class does not describe them.
const std::initializer_list<std::string_view> transformMembers = {"type", "localPosition", "localRotation",
                                                                  "localEulerAngles", "localScale"};
constexpr std::string_view rectTransformName = "RectTransform";

/// Reads the described fields that `fields` holds, marking each member it reads.
class FieldReader final : public FieldVisitor {
 public:
  // `fields` is held by reference, so the JSON must outlive the reader.
  FieldReader(const Json::object_t& fields, FieldReadContext& context)
      : fields_(fields), context_(context), read_(fields.size(), false) {}

  // A described field the JSON lacks is left untouched and keeps the value it has, which lets an
  // override change a single field of a cloned component.
  void Visit(std::string_view name, const FieldType& type, void* field) override {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      // The position in the object doubles as the index into `read_`, so the object type's
      // iterators must be random access.
      const auto& [key, value] = fields_.begin()[static_cast<std::ptrdiff_t>(i)];
      if (key != name) continue;
      read_[i] = true;
      context_.Path().PushMember(name);
      type.Read(value, field, context_);
      context_.Path().Pop();
      return;
    }
  }

  /// Whether the member at `index` is a described field (names are unique in an object, so every described member
  /// is read).
  bool WasRead(std::size_t index) const { return read_[index]; }

 private:
  const Json::object_t& fields_;
  FieldReadContext& context_;
  std::vector<bool> read_;
};

// Depth first, an object's own components before those of its children. The recursion is bounded
// because `BuildEntry` and `UseTemplate` refuse trees deeper than `Template::maxDepth`.
void NotifyFieldsLoaded(GameObject* object) {
  for (Component* component : object->Components()) component->OnFieldsLoaded();
  Transform* transform = object->GetTransform();
  for (int i = 0; i < transform->ChildCount(); ++i) NotifyFieldsLoaded(transform->GetChild(i)->GetGameObject());
}

std::string NestedTooDeep() { return "objects nested deeper than " + std::to_string(Template::maxDepth); }

// `root` is null when loading failed before the first object existed.
void Discard(GameObject* root) {
  if (root) Object::Destroy(root);
}

}  // namespace

std::shared_ptr<Template> TemplateLoader::Load(const AssetSource& source) {
  const std::string label = source.Label();
  const Json root = source.ReadJson();
  // JSON that is not an object, or whose "$type" is absent, not a string or another name, gives
  // null. This comes before the engine and registry checks, so such a file is turned away without
  // needing either.
  const auto type = root.is_object() ? root.find("$type") : root.end();
  if (type == root.end() || !type->is_string() || type->get<std::string>() != Template::typeMarker) return nullptr;
  if (!Engine::HasCurrent()) throw AssetError(label, "", label + ": templates load only while an engine runs");
  const TypeRegistry* registry = TypeRegistry::CurrentOrNull();
  if (!registry) throw AssetError(label, "", label + ": no type registry installed to build it");

  TemplateLoader loader(source, *registry);
  try {
    {
      // The inner scope closes the batch before the `Template` is made and, when a pass throws,
      // before a handler destroys the tree. The order of the passes matters: a path may name an
      // object built later than the field holding it, and `OnFieldsLoaded` should see its
      // references filled in.
      AwakeBatch batch;
      loader.BuildEntry(root, Template::PrototypeParent(), true);
      loader.ResolveReferences();
      NotifyFieldsLoaded(loader.fileRoot_);
    }
    auto loaded = std::make_shared<Template>(loader.fileRoot_);
    // Hands the finished template the pointers that kept the used templates alive during the load.
    for (auto& dependency : loader.dependencies_) loaded->AddDependency(std::move(dependency));
    return loaded;
  } catch (const JsonError& error) {
    Discard(loader.fileRoot_);
    throw AssetError(label, error.FieldPath(), source.Describe(error),
                     loader.unknownClass_ ? AssetError::Reason::UnknownClass : AssetError::Reason::Broken);
  } catch (const AssetError& error) {
    // The fault lies in another asset, so its file, field path and reason are kept and the message
    // only gains this file's name. Nested loads each add theirs: "... (used by B) (used by A)"
    // when A uses B and B uses the broken one.
    Discard(loader.fileRoot_);
    throw AssetError(error.File(), error.FieldPath(), std::string(error.what()) + " (used by " + label + ")",
                     error.GetReason());
  } catch (const std::logic_error& error) {
    // These errors carry no JSON position. The path still stands where the exception left it,
    // since the pops after the failing call were skipped.
    Discard(loader.fileRoot_);
    throw AssetError(label, loader.Path().Text(), label + ": at '" + loader.Path().Text() + "': " + error.what());
  }
}

TemplateLoader::TemplateLoader(const AssetSource& source, const TypeRegistry& registry)
    : FieldReadContext(true), source_(source), registry_(registry) {}

GameObject* TemplateLoader::BuildEntry(const Json& entry, Transform* parent, bool isFileRoot) {
  if (!entry.is_object()) Path().Fail("an object", entry);
  // Counts the level for the length of this call and gives it back on return or exception, so
  // siblings start from the same depth. The count is raised before the check: level 100 is built,
  // level 101 fails before anything is created for it.
  struct Level {
    explicit Level(int& depth) : depth_(++depth) {}
    ~Level() { --depth_; }
    int& depth_;
  } level(depth_);
  if (depth_ > Template::maxDepth) Path().FailWith(NestedTooDeep());
  if (entry.contains("use")) return UseTemplate(entry, parent, isFileRoot);
  CheckMembers(entry, objectMembers, "an object");
  GameObject* object = CreateObject(entry, parent, isFileRoot);
  ApplyProperties(entry, object);
  AddComponents(entry, object);
  BuildChildren(entry, object);
  ApplyActive(entry, object);
  return object;
}

// The transform's class has to be settled here, at creation; `ApplyProperties` later fills in its
// values but can only confirm the class. An object without a name takes the file's name if it is
// the root, else "GameObject".
GameObject* TemplateLoader::CreateObject(const Json& entry, Transform* parent, bool isFileRoot) {
  std::string name = entry.contains("name") ? ReadString(entry, "name") : isFileRoot ? source_.name : "GameObject";
  const Json* transform = Member(entry, "transform");
  const Json* rect = Member(entry, "rect");
  std::string transformType;
  if (transform && rect) Path().FailWith("an object has either \"transform\" or \"rect\", not both");
  if (rect) transformType = rectTransformName;
  // A "transform" that is not an object passes here unread and is refused by `ApplyTransform`.
  if (transform && transform->is_object() && transform->contains("type")) {
    Path().PushMember("transform");
    transformType = ReadString(*transform, "type");
    Path().Pop();
  }
  GameObject* object = nullptr;
  if (transformType.empty() || transformType == "Transform") {
    object = GameObject::Create(std::move(name), parent);
  } else {
    const TypeRegistry::Entry* type = registry_.Find(transformType);
    if (!type || !type->IsTransform()) {
      // Only a name the registry lacks counts as an unknown class; a registered class that is no
      // transform is reported as a broken file.
      unknownClass_ = !type;
      Path().PushMember(rect ? "rect" : "transform");
      Path().FailWith("'" + transformType + "' is not a registered transform class");
    }
    object = type->CreateObject(std::move(name), parent);
  }
  // Recorded at once, so that a failure in any later step can still discard the object.
  if (isFileRoot) fileRoot_ = object;
  return object;
}

// Copies another template under `parent`, then layers this entry on the copy: properties, added
// components and children, and overrides after those, so an override's path can also reach
// children this entry adds.
GameObject* TemplateLoader::UseTemplate(const Json& entry, Transform* parent, bool isFileRoot) {
  CheckMembers(entry, useMembers, "a use entry");
  const std::string usedPath = ReadString(entry, "use");
  std::shared_ptr<Template> used;
  try {
    used = Resources::LoadChecked<Template>(usedPath);
  } catch (const AssetError& error) {
    // A missing template, or an asset of another class, is this entry's mistake and is reported at
    // its "use" member. Other reasons mean the used file itself failed, so that error travels on
    // unchanged to `Load`.
    if (error.GetReason() != AssetError::Reason::Missing && error.GetReason() != AssetError::Reason::WrongClass) throw;
    Path().PushMember("use");
    Path().FailWith("no template at '" + usedPath + "'");
  }
  // The used root takes this entry's own level, hence the minus one. At level 3 a template 98 deep
  // just fits (3 - 1 + 98 = 100), while one 99 deep gives 101 and is refused before cloning.
  if (depth_ - 1 + used->Depth() > Template::maxDepth) {
    Path().PushMember("use");
    Path().FailWith(NestedTooDeep() + " (with the " + std::to_string(used->Depth()) + " levels of '" + usedPath + "')");
  }
  dependencies_.push_back(used);
  ObjectCloner cloner(registry_);
  GameObject* object = cloner.Clone(used->Root(), parent, false);  // notified with the whole tree
  if (isFileRoot) {
    fileRoot_ = object;
    // Names the root after this file rather than the template it copies; a "name" in the entry
    // still wins, as `ApplyProperties` runs next.
    object->SetName(source_.name);
  }
  ApplyProperties(entry, object);
  AddComponents(entry, object);
  BuildChildren(entry, object);
  if (const Json* overrides = Member(entry, "overrides")) {
    Path().PushMember("overrides");
    if (!overrides->is_array()) Path().Fail("an array", *overrides);
    for (std::size_t i = 0; i < overrides->size(); ++i) {
      Path().PushIndex(i);
      ApplyOverrides((*overrides)[i], object, usedPath);
      Path().Pop();
    }
    Path().Pop();
  }
  ApplyActive(entry, object);
  return object;
}

void TemplateLoader::BuildChildren(const Json& entry, GameObject* object) {
  const Json* children = Member(entry, "children");
  if (!children) return;
  Path().PushMember("children");
  if (!children->is_array()) Path().Fail("an array", *children);
  for (std::size_t i = 0; i < children->size(); ++i) {
    Path().PushIndex(i);
    BuildEntry((*children)[i], object->GetTransform(), false);
    Path().Pop();
  }
  Path().Pop();
}

// Applies just the members present, so the same code serves new objects, copies and override
// targets, which otherwise keep what they have.
void TemplateLoader::ApplyProperties(const Json& entry, GameObject* object) {
  if (entry.contains("name")) object->SetName(ReadString(entry, "name"));
  if (entry.contains("tag")) object->SetTag(ReadString(entry, "tag"));
  if (const Json* layer = Member(entry, "layer")) {
    Path().PushMember("layer");
    // The value is tested as 64 bits before it is narrowed to int. A fraction such as 3.0 is
    // refused as well as 32, because it is not stored as an integer.
    if (!layer->is_number_integer() || layer->get<std::int64_t>() < 0 || layer->get<std::int64_t>() > 31) {
      Path().Fail("a layer number from 0 to 31", *layer);
    }
    object->SetLayer(layer->get<int>());
    Path().Pop();
  }
  for (const char* key : {"transform", "rect"}) {
    if (const Json* transform = Member(entry, key)) {
      Path().PushMember(key);
      // The first letter tells the two keys apart. "rect" demands a RectTransform, while
      // "transform" is accepted for any transform class.
      if (*key == 'r' && object->GetTransform()->TypeName() != rectTransformName) {
        Path().FailWith("the object's transform is a " + std::string(object->GetTransform()->TypeName()));
      }
      ApplyTransform(*transform, *object->GetTransform());
      Path().Pop();
    }
  }
}

void TemplateLoader::ApplyTransform(const Json& entry, Transform& transform) {
  if (!entry.is_object()) Path().Fail("an object", entry);
  // A "type" may repeat the class the transform already has but cannot change it, which matters
  // for copies and overrides, whose transform was made elsewhere.
  if (entry.contains("type") && ReadString(entry, "type") != transform.TypeName()) {
    Path().FailWith("the object's transform is a " + std::string(transform.TypeName()));
  }
  if (entry.contains("localRotation") && entry.contains("localEulerAngles")) {
    Path().FailWith("a transform has either \"localRotation\" or \"localEulerAngles\", not both");
  }
  // Reads one member through the same field types as component fields and returns false when it is
  // absent, so that the setter is called just for values the file gives.
  auto read = [&](const char* key, auto& value) {
    const Json* member = Member(entry, key);
    if (!member) return false;
    Path().PushMember(key);
    FieldTypeOf<std::remove_reference_t<decltype(value)>>().Read(*member, &value, *this);
    Path().Pop();
    return true;
  };
  Vector3 position = transform.LocalPosition();
  Quaternion rotation = transform.LocalRotation();
  Vector3 euler;
  Vector3 scale = transform.LocalScale();
  if (read("localPosition", position)) transform.SetLocalPosition(position);
  if (read("localRotation", rotation)) transform.SetLocalRotation(rotation);
  if (read("localEulerAngles", euler)) transform.SetLocalEulerAngles(euler);
  if (read("localScale", scale)) transform.SetLocalScale(scale);
  // Picks up what a derived transform class describes beyond the common members, and rejects names
  // nobody knows.
  ReadFields(entry, transform, transformMembers);
}

void TemplateLoader::AddComponents(const Json& entry, GameObject* object) {
  const Json* components = Member(entry, "components");
  if (!components) return;
  Path().PushMember("components");
  if (!components->is_array()) Path().Fail("an array", *components);
  for (std::size_t i = 0; i < components->size(); ++i) {
    const Json& component = (*components)[i];
    Path().PushIndex(i);
    if (!component.is_object()) Path().Fail("an object", component);
    CheckMembers(component, {"type", "enabled", "fields"}, "a component");
    const std::string typeName = ReadString(component, "type");
    const TypeRegistry::Entry* type = registry_.Find(typeName);
    if (!type || !type->CanCreate<Component>()) {
      unknownClass_ = !type;
      Path().PushMember("type");
      Path().FailWith(type ? "'" + typeName + "' is not a component class templates can add"
                           : "unknown component type '" + typeName + "'");
    }
    // The component joins the object before its fields are read, so references deferred from those
    // fields point into the instance that stays in the tree.
    ApplyComponent(component, *object->AddComponent(type->Create<Component>()));
    Path().Pop();
  }
  Path().Pop();
}

// `path` is looked up from the root of the copied template, not from the file's root; an empty one
// means that root itself. The member must be given even then.
void TemplateLoader::ApplyOverrides(const Json& entry, GameObject* nestedRoot, std::string_view usedPath) {
  if (!entry.is_object()) Path().Fail("an object", entry);
  CheckMembers(entry, overrideMembers, "an override");
  const std::string path = ReadString(entry, "path");
  GameObject* target = nestedRoot;
  if (!path.empty()) {
    Transform* found = nestedRoot->GetTransform()->Find(path);
    if (!found) {
      Path().PushMember("path");
      Path().FailWith("no object '" + path + "' in '" + std::string(usedPath) + "'");
    }
    target = found->GetGameObject();
  }
  ApplyProperties(entry, target);
  if (const Json* components = Member(entry, "components")) {
    Path().PushMember("components");
    if (!components->is_array()) Path().Fail("an array", *components);
    for (std::size_t i = 0; i < components->size(); ++i) {
      const Json& component = (*components)[i];
      Path().PushIndex(i);
      if (!component.is_object()) Path().Fail("an object", component);
      CheckMembers(component, {"type", "index", "enabled", "fields"}, "a component override");
      const std::string typeName = ReadString(component, "type");
      // Counts among the target's components of this exact class name, and defaults to the first.
      int index = 0;
      if (const Json* given = Member(component, "index")) {
        if (!given->is_number_integer() || given->get<std::int64_t>() < 0) {
          Path().PushMember("index");
          Path().Fail("a component index from 0", *given);
        }
        index = given->get<int>();
      }
      Component* match = nullptr;
      for (Component* candidate : target->Components()) {
        // The index drops only on a name match. With index 1 and the components Spinner, Light,
        // Spinner, the first Spinner lowers it to 0, Light is passed over, and the second Spinner
        // is taken.
        if (candidate->TypeName() == typeName && index-- == 0) {
          match = candidate;
          break;
        }
      }
      if (!match) Path().FailWith("'" + target->Name() + "' has no such " + typeName + " component");
      ApplyComponent(component, *match);
      Path().Pop();
    }
    Path().Pop();
  }
  ApplyActive(entry, target);
}

void TemplateLoader::ApplyComponent(const Json& entry, Component& component) {
  if (const Json* enabled = Member(entry, "enabled")) {
    Path().PushMember("enabled");
    if (!enabled->is_boolean()) Path().Fail("a boolean", *enabled);
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) Path().FailWith(std::string(component.TypeName()) + " has no enabled flag");
    behaviour->SetEnabled(enabled->get<bool>());
    Path().Pop();
  }
  if (const Json* fields = Member(entry, "fields")) {
    Path().PushMember("fields");
    ReadFields(*fields, component, {});
    Path().Pop();
  }
}

// The component drives the reading: `Describe` visits its fields and `reader` picks the matching
// members. Whatever is left over must start with '$' or be in `skipped`; anything else is an
// error, which catches misspelt names.
void TemplateLoader::ReadFields(const Json& fields, Component& component,
                                std::initializer_list<std::string_view> skipped) {
  if (!fields.is_object()) Path().Fail("an object", fields);
  const auto& members = fields.get_ref<const Json::object_t&>();
  FieldReader reader(members, *this);
  component.Describe(reader);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::string& key = members.begin()[static_cast<std::ptrdiff_t>(i)].first;
    if (reader.WasRead(i) || key.starts_with('$') || std::find(skipped.begin(), skipped.end(), key) != skipped.end()) {
      continue;
    }
    Path().FailWith("unknown field '" + key + "' of " + std::string(component.TypeName()));
  }
}

void TemplateLoader::ApplyActive(const Json& entry, GameObject* object) {
  const Json* active = Member(entry, "active");
  if (!active) return;
  Path().PushMember("active");
  if (!active->is_boolean()) Path().Fail("a boolean", *active);
  object->SetActive(active->get<bool>());
  Path().Pop();
}

// Runs after the build, when `Path()` is back at the top, so errors use the position saved with
// each reference. An empty path means the file's root; `Pick` then chooses what the field can hold
// from the object found, and null means it has nothing fitting.
void TemplateLoader::ResolveReferences() {
  for (const PendingReference& reference : pending_) {
    GameObject* target = fileRoot_;
    if (!reference.path.empty()) {
      Transform* found = fileRoot_->GetTransform()->Find(reference.path);
      if (!found) JsonPath(reference.where).FailWith("no object at path '" + reference.path + "'");
      target = found->GetGameObject();
    }
    Object* picked = reference.type->Pick(target);
    if (!picked) {
      JsonPath(reference.where)
          .FailWith("'" + (reference.path.empty() ? target->Name() : reference.path) + "' has no " +
                    reference.type->TargetName());
    }
    reference.type->Set(reference.field, picked);
  }
}

// Null means absent. A member written as JSON null is still returned, so "active": null fails as
// not a boolean instead of being ignored.
const Json* TemplateLoader::Member(const Json& object, std::string_view name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

void TemplateLoader::CheckMembers(const Json& object, std::initializer_list<std::string_view> allowed,
                                  std::string_view what) {
  for (const auto& [key, value] : object.items()) {
    // Names starting with '$' pass in any object, which is how the root's "$type" gets through.
    if (key.starts_with('$') || std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
    Path().FailWith("unknown member '" + key + "' of " + std::string(what));
  }
}

std::string TemplateLoader::ReadString(const Json& object, std::string_view name) {
  const Json* member = Member(object, name);
  // Pushed before the check so that even a missing member is named in the error.
  Path().PushMember(name);
  if (!member || !member->is_string()) {
    if (!member) Path().FailWith("missing");
    Path().Fail("a string", *member);
  }
  Path().Pop();
  return member->get<std::string>();
}

// Both `field` and `type` are kept by address: the field's owner must not move or be destroyed,
// and `type` must live on, until `ResolveReferences` has run. The path text is copied now because
// `Path()` moves on.
void TemplateLoader::DeferReference(std::string path, void* field, const ReferenceFieldType& type) {
  pending_.push_back({std::move(path), field, &type, Path().Text()});
}

// Gives the template's own root, not a copy. `Template` destroys its objects when it dies, so the
// entry in `dependencies_` is what keeps the returned pointer usable during the load.
GameObject* TemplateLoader::TemplateRoot(std::string_view assetPath) {
  std::shared_ptr<Template> used;
  try {
    used = Resources::LoadChecked<Template>(assetPath);
  } catch (const AssetError& error) {
    if (error.GetReason() != AssetError::Reason::Missing && error.GetReason() != AssetError::Reason::WrongClass) throw;
    Path().FailWith("no template at '" + std::string(assetPath) + "'");
  }
  dependencies_.push_back(used);
  return used->Root();
}

}  // namespace engine
