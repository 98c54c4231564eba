/*
 * Decides by extension which files each kind of asset accepts and turns a file into that asset.
 * Texts, textures, XML and templates are handed straight to their own classes; data assets are
 * built here: the "$type" picks a registered class, a fresh instance is created and its fields are
 * filled through a read context that resolves template references. Problems in the fields surface
 * as JsonError and leave as AssetError naming the file.
 */
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/FieldType.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/assets/TypeRegistry.h"

namespace engine::loaders {

namespace {

bool HasExtension(const std::filesystem::path& file, std::initializer_list<std::string_view> extensions) {
  std::string extension = file.extension().string();
  // Lower-cased first, so "Logo.PNG" matches ".png"; the lambda takes unsigned char because
  // tolower is undefined for negative values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

/// Data assets refer to templates only as assets; the templates stay loaded with them.
class DataReadContext final : public FieldReadContext {
 public:
  explicit DataReadContext(Asset& owner) : FieldReadContext(true), owner_(owner) {}

  void DeferReference(std::string /*path*/, void* /*field*/, const ReferenceFieldType& /*type*/) override {
    Path().FailWith("a data asset refers to objects only as {\"asset\": <template path>}");
  }
  GameObject* TemplateRoot(std::string_view assetPath) override {
    std::shared_ptr<Template> used;
    try {
      used = Resources::LoadChecked<Template>(assetPath);
    } catch (const AssetError& error) {
      // Missing and WrongClass mean the path written in this field is wrong, so they become an
      // error at the field; a template that is itself broken keeps its own message.
      if (error.GetReason() != AssetError::Reason::Missing && error.GetReason() != AssetError::Reason::WrongClass)
        throw;
      Path().FailWith("no template at '" + std::string(assetPath) + "'");
    }
    // Reference fields are weak handles, so without this the template could be unloaded while the
    // data asset still points into it.
    owner_.AddDependency(used);
    return used->Root();
  }

 private:
  Asset& owner_;
};

}  // namespace

bool IsJson(const std::filesystem::path& file) { return HasExtension(file, {".json"}); }

bool IsText(const std::filesystem::path& file) {
  // The list includes .json and .xml, so one file can load both as text and as its own kind.
  return HasExtension(file,
                      {".txt", ".json", ".xml", ".csv", ".tsv", ".bytes", ".yaml", ".yml", ".html", ".htm", ".fnt"});
}

bool IsImage(const std::filesystem::path& file) {
  return HasExtension(file, {".png", ".jpg", ".jpeg", ".tga", ".bmp"});
}

bool IsXml(const std::filesystem::path& file) { return HasExtension(file, {".xml"}); }

std::shared_ptr<Asset> LoadText(const AssetSource& source) { return std::make_shared<TextAsset>(source.ReadAll()); }

std::shared_ptr<Asset> LoadTexture(const AssetSource& source) {
  return Texture2D::Read(source.ReadAll(), source.Label());
}

std::shared_ptr<Asset> LoadXml(const AssetSource& source) {
  return XmlDocument::Parse(source.ReadAll(), source.Label());
}

std::shared_ptr<Asset> LoadData(const AssetSource& source) {
  const Json root = source.ReadJson();
  const auto type = root.is_object() ? root.find("$type") : root.end();
  if (!root.is_object() || type == root.end() || !type->is_string()) {
    throw AssetError(source.Label(), "",
                     source.Label() + ": a data asset is a JSON object whose \"$type\" names its class");
  }
  const std::string typeName = type->get<std::string>();
  // Null says "not of this kind"; tested before the registry, so a template is not reported as an
  // unknown class.
  if (typeName == Template::typeMarker) return nullptr;
  const TypeRegistry* registry = TypeRegistry::CurrentOrNull();
  if (!registry) throw AssetError(source.Label(), "", source.Label() + ": no type registry installed to read it");
  const TypeRegistry::Entry* entry = registry->Find(typeName);
  // An unregistered name gives UnknownClass, which the audit can skip; a registered class that
  // cannot be created as a ScriptableObject gives Broken.
  if (!entry || !entry->CanCreate<ScriptableObject>()) {
    throw AssetError(source.Label(), "$type",
                     source.Label() + ": \"$type\" '" + typeName + "' is not a registered data asset class",
                     entry ? AssetError::Reason::Broken : AssetError::Reason::UnknownClass);
  }
  std::shared_ptr<ScriptableObject> asset = entry->Create<ScriptableObject>();
  DataReadContext context(*asset);
  try {
    entry->ReadFields(root, *asset, context);
  } catch (const JsonError& error) {
    throw AssetError(source.Label(), error.FieldPath(), source.Describe(error));
  }
  return asset;
}

std::shared_ptr<Asset> LoadTemplate(const AssetSource& source) { return TemplateLoader::Load(source); }

}  // namespace engine::loaders
