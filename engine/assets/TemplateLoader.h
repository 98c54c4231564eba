#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetSource.h"
#include "engine/assets/FieldType.h"
#include "engine/assets/Template.h"

namespace engine {

class Component;
class TypeRegistry;

/// Builds a template's tree of objects from its JSON file (the format is in assets/README.md): objects with their
/// name, active flag, tag, layer, transform and components, children, and `use` entries that copy another template
/// and override parts of it. References written as paths are resolved once the whole tree exists, from the root of
/// the file they are written in; then every component's `OnFieldsLoaded` runs. Any error names the file and the JSON
/// field, and nothing of the tree is kept.
class TemplateLoader final : public FieldReadContext {
 public:
  /// The template in `source`, or null when the file is JSON but not a template. Throws AssetError.
  static std::shared_ptr<Template> Load(const AssetSource& source);

 private:
  struct PendingReference {
    std::string path;
    void* field;
    const ReferenceFieldType* type;
    std::string where;
  };

  TemplateLoader(const AssetSource& source, const TypeRegistry& registry);

  GameObject* BuildEntry(const Json& entry, Transform* parent, bool isFileRoot);
  GameObject* CreateObject(const Json& entry, Transform* parent, bool isFileRoot);
  GameObject* UseTemplate(const Json& entry, Transform* parent, bool isFileRoot);
  void BuildChildren(const Json& entry, GameObject* object);
  void ApplyProperties(const Json& entry, GameObject* object);
  void ApplyTransform(const Json& entry, Transform& transform);
  void AddComponents(const Json& entry, GameObject* object);
  void ApplyOverrides(const Json& entry, GameObject* nestedRoot, std::string_view usedPath);
  void ApplyComponent(const Json& entry, Component& component);
  void ReadFields(const Json& fields, Component& component, std::initializer_list<std::string_view> skipped);
  void ApplyActive(const Json& entry, GameObject* object);
  void ResolveReferences();

  const Json* Member(const Json& object, std::string_view name);
  void CheckMembers(const Json& object, std::initializer_list<std::string_view> allowed, std::string_view what);
  std::string ReadString(const Json& object, std::string_view name);

  void DeferReference(std::string path, void* field, const ReferenceFieldType& type) override;
  GameObject* TemplateRoot(std::string_view assetPath) override;

  const AssetSource& source_;
  const TypeRegistry& registry_;
  GameObject* fileRoot_ = nullptr;
  std::vector<PendingReference> pending_;
  std::vector<std::shared_ptr<Asset>> dependencies_;
  bool unknownClass_ = false;  // the failure is a class the registry lacks
  int depth_ = 0;              // of the object being built, the file's root being 1
};

}  // namespace engine
