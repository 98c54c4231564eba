#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Something loaded from the assets folder (a text, texture, XML document, config or template) or made at run time
/// (a downloaded texture). Shared: `Resources` keeps one instance per resource path while anything holds it.
class Asset {
 public:
  virtual ~Asset() = default;

  /// The file name without extension ("BootConfig"); for run-time assets whatever was given.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// The resource path it was loaded from ("Configs/BootConfig"); empty for run-time assets.
  const std::string& Path() const { return path_; }

  /// False once the asset can no longer serve (a template whose objects went with their engine); the cache then
  /// loads it again.
  virtual bool IsValid() const { return true; }

  /// Keeps `other` loaded for as long as this asset is (a template it uses or refers to).
  void AddDependency(std::shared_ptr<Asset> other) { dependencies_.push_back(std::move(other)); }

 protected:
  Asset() = default;
  Asset(const Asset&) = default;
  Asset& operator=(const Asset&) = default;

 private:
  friend class Resources;
  std::string name_;
  std::string path_;
  std::vector<std::shared_ptr<Asset>> dependencies_;
};

}  // namespace engine
