#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Corvane::Core {
/// Where tooling looks for an object that satisfies a CheckInterfaceAttribute.
enum class InterfaceSearch {
  None = 0,
  Scene = 1,
  Assets = 2,
};

// Declarations that go with links and the fields holding them. They are data for tooling and for the module
// manifest, attached where a class declares its fields; only the link folder (a link class's `linkFolder`) and
// the interface filter (read by the manifest) are read at run time.

/// The resource folder a link class's links live in (declared as `static constexpr std::string_view linkFolder`).
struct LinkFolderAttribute {
  std::string folder;
};

/// The service interface a field of module links stands for.
struct LinkInterfaceFilterAttribute {
  std::type_index interfaceType;
};

/// The asset class a link field accepts.
struct LinkTypeFilterAttribute {
  std::type_index type;
};

/// The object a field refers to must implement every listed interface; `autoSeach` says where tooling looks.
struct CheckInterfaceAttribute {
  explicit CheckInterfaceAttribute(std::vector<std::type_index> required) : interfaces(std::move(required)) {}
  CheckInterfaceAttribute(InterfaceSearch search, std::vector<std::type_index> required)
      : interfaces(std::move(required)), autoSeach(search) {}

  std::vector<std::type_index> interfaces;
  InterfaceSearch autoSeach = InterfaceSearch::None;
};

/// A bundle tag for tooling.
struct BundleTagAttribute {
  std::string tag;
};

/// Asks tooling to generate a link class for the class or interface it is placed on.
class BaseGenerateLinkAttribute {
 public:
  explicit BaseGenerateLinkAttribute(std::string root) : rootFolder(std::move(root)) {}
  virtual ~BaseGenerateLinkAttribute() = default;

  virtual std::string GetDrawerName() const = 0;
  virtual std::string GetLinkName() const = 0;
  virtual std::string GetLinkTypeName(bool targetIsInterface) const = 0;

  std::string rootFolder;
};

class GenerateLinkAttribute final : public BaseGenerateLinkAttribute {
 public:
  using BaseGenerateLinkAttribute::BaseGenerateLinkAttribute;
  std::string GetDrawerName() const override { return "LinkPropertyDrawer"; }
  std::string GetLinkName() const override { return "Link"; }
  std::string GetLinkTypeName(bool targetIsInterface) const override {
    return targetIsInterface ? "LinkToInterface" : "LinkTo";
  }
};

class GenerateBundleLinkAttribute final : public BaseGenerateLinkAttribute {
 public:
  using BaseGenerateLinkAttribute::BaseGenerateLinkAttribute;
  std::string GetDrawerName() const override { return "LinkPropertyDrawer"; }
  std::string GetLinkName() const override { return "BundleLink"; }
  std::string GetLinkTypeName(bool targetIsInterface) const override {
    return targetIsInterface ? "BundleLinkToInterface" : "BundleLinkTo";
  }
};
}  // namespace Corvane::Core
