#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Resources.h"
#include "engine/json/JsonField.h"

namespace engine {

/// An asset named by its resource path and loaded on first use, not when the object that holds it is read: for
/// large assets a run may never need (the levels of a race scene, one of which a race builds). Copies made before the
/// load each load through the resources' cache, so they share one instance. Main thread only.
template <class A>
requires std::is_base_of_v<Asset, A>
class AssetRef {
 public:
  AssetRef() = default;
  /// An asset already loaded, or built at run time (then without a path).
  AssetRef(std::shared_ptr<A> asset)  // NOLINT(google-explicit-constructor): stands where the asset stood
      : path_(asset ? asset->Path() : std::string()), asset_(std::move(asset)) {}
  /// The asset at resource path `path`, loaded on the first `Get`.
  static AssetRef AtPath(std::string path) {
    AssetRef ref;
    ref.path_ = std::move(path);
    return ref;
  }

  /// The resource path; empty for none or for a run-time asset.
  const std::string& Path() const { return path_; }
  /// The asset, loaded on the first call; null for an empty reference. Throws `AssetError` when the asset is
  /// missing or broken (and tries again at the next call).
  std::shared_ptr<A> Get() const {
    if (!asset_ && !path_.empty()) asset_ = Resources::LoadChecked<A>(path_);
    return asset_;
  }
  /// Whether the asset is loaded already.
  bool Loaded() const { return asset_ != nullptr; }
  /// Whether it names an asset.
  explicit operator bool() const { return asset_ || !path_.empty(); }

 private:
  std::string path_;
  mutable std::shared_ptr<A> asset_;
};

/// An asset reference is its resource path, null for none, as an asset field is; reading it checks only that a file
/// of its kind is there and leaves the loading to the first use.
template <class A>
struct JsonField<AssetRef<A>> {
  static void Write(const AssetRef<A>& value, Json& out) {
    if (!value.Path().empty()) {
      out = value.Path();
    } else {
      out = nullptr;
    }
  }
  static void Check(const Json& in, JsonPath& path) {
    if (in.is_null()) return;
    if (!in.is_string()) path.Fail("a resource path", in);
    if (!Resources::FindFile(in.get<std::string>(), &AssetLoader<A>::Accepts))
      path.FailWith("no " + std::string(AssetLoader<A>::kind) + " asset '" + in.get<std::string>() + "'");
  }
  static void Read(const Json& in, AssetRef<A>& value) {
    value = in.is_null() ? AssetRef<A>() : AssetRef<A>::AtPath(in.get<std::string>());
  }
};

}  // namespace engine
