#pragma once

#include "core/links/ILink.h"
#include "engine/assets/Asset.h"
#include "engine/json/JsonField.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Corvane::Core {
/// A serialisable reference to an asset: its path in the resources, with the file extension ("null" when it points
/// nowhere). Links compare and hash by a hash of the path, so links of different classes with one path are equal.
/// Main thread only.
class Link : public ILink {
 public:
  /// The path of a link that points nowhere.
  static constexpr std::string_view NullPath = "null";
  /// The serialised name of the path field, for tooling.
  static constexpr std::string_view PathPropertyName = "Path";

  Link() = default;
  explicit Link(std::string path) : Path(std::move(path)) {}
  ~Link() override = default;

  Link(const Link&) = default;
  Link& operator=(const Link&) = default;

  /// The path is empty or "null".
  bool IsEmpty() const override;
  /// The path is not "null"; an empty path counts as a value here.
  bool HasValue() const override;
  /// Forgets the cached hash (and, in typed links, the loaded asset).
  virtual void Reset();
  virtual std::string GetPath() const { return Path; }
  /// GetPath() without the extension of its last segment, the form resources are loaded by.
  std::string ResourcesPath() const;
  /// The last segment of the path, with its extension.
  std::string GetName() const;
  /// The path with every "/" and "\" replaced by "-".
  virtual std::string ToString() const;

  /// The hash of the path, computed on first use and kept (0 counts as not computed).
  std::int32_t GetHashCode() const;
  /// True for any link (of any link class) with the same path hash.
  bool Equals(const Link& other) const { return GetHashCode() == other.GetHashCode(); }
  friend bool operator==(const Link& a, const Link& b) { return a.Equals(b); }
  /// Equality where either side may be missing: two missing links are equal, a missing and a present one not.
  static bool AreEqual(const Link* a, const Link* b);

  virtual void OnBeforeSerialize() {}
  /// Called after a new path was written into the link: Reset().
  virtual void OnAfterDeserialize() { Reset(); }

  /// An editor asset path without its first 7 characters ("Assets/"); std::out_of_range when shorter.
  static std::string AssetToLinkPath(std::string_view assetPath);

  /// The resource folder of a link class (`static constexpr std::string_view linkFolder` on the class), or "".
  template <class L>
  static std::string_view GetLinkFolder() {
    if constexpr (requires { L::linkFolder; })
      return L::linkFolder;
    else
      return {};
  }

  template <class L>
  requires std::is_base_of_v<Link, L>
  static L Create(std::string path) {
    L link;
    link.Path = std::move(path);
    return link;
  }

  /// A link whose path is the class's folder, then `folder`, then the asset's name, joined by "/" (empty
  /// parts left out).
  template <class L>
  requires std::is_base_of_v<Link, L>
  static L Create(std::string_view folder, const engine::Asset& asset) {
    std::string path;
    const std::string_view classFolder = GetLinkFolder<L>();
    if (!classFolder.empty()) path.append(classFolder).append("/");
    if (!folder.empty()) path.append(folder).append("/");
    path.append(asset.Name());
    return Create<L>(std::move(path));
  }

  template <class L>
  requires std::is_base_of_v<Link, L>
  static L CreateNull() { return Create<L>(std::string(NullPath)); }

  /// The asset's path in the resources, with its extension; "null" when the link points nowhere.
  std::string Path{NullPath};

 private:
  mutable std::int32_t cachedHash = 0;
};
}  // namespace Corvane::Core

/// Every link class is written as the object {"Path": "<path>"}; reading takes the path (a null or a missing member
/// keeps the current one) and resets the link.
template <class L>
struct engine::JsonField<L, std::enable_if_t<std::is_base_of_v<Corvane::Core::Link, L>>> {
  static void Write(const L& link, Json& out) {
    out = Json::object();
    out["Path"] = link.Path;
  }

  static void Check(const Json& in, JsonPath& path) {
    if (in.is_null()) return;
    if (!in.is_object()) path.Fail("an object with a Path", in);
    const auto member = in.find("Path");
    if (member == in.end()) return;
    path.PushMember("Path");
    JsonField<std::string>::Check(*member, path);
    path.Pop();
  }

  static void Read(const Json& in, L& link) {
    if (in.is_null()) return;
    const auto member = in.find("Path");
    if (member != in.end() && !member->is_null()) link.Path = member->template get<std::string>();
    link.OnAfterDeserialize();
  }
};
