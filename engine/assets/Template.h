#pragma once

#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace engine {

/// A loaded template: its tree of objects, built once from the file and kept outside the scene (under a hidden,
/// inactive, persistent holder, so none of its components ever wakes), to be cloned by `Instantiate`. Code may read
/// the template's objects and components like any others, but changes them only through clones. The objects belong to
/// the engine that was current at load; with a fresh engine the template loads again.
class Template : public Asset {
 public:
  /// The "$type" of a template file.
  static constexpr std::string_view typeMarker = "Template";

  /// How many objects a template's tree may nest, its root counted: anything walking a tree of templates (cloning,
  /// loading, checking) then stays within its stack.
  static constexpr int maxDepth = 100;

  explicit Template(GameObject* root);
  /// Destroys the template's objects (at the end of the update phase) if their engine still runs.
  ~Template() override;

  /// The root of the template's tree; null once its engine is gone.
  GameObject* Root() const { return root_.Get(); }
  bool IsValid() const override { return root_.Get() != nullptr; }
  /// How many objects the deepest branch of the tree holds, the root counted (1 for a lone root).
  int Depth() const { return depth_; }

  /// The holder of every template's objects in the current engine, created on first use.
  static Transform* PrototypeParent();
  /// True for the holder itself.
  static bool IsPrototypeHolder(const GameObject* object);
  /// The root of the template `object` belongs to, or null for an object of the scene.
  static GameObject* PrototypeRootOf(const GameObject* object);

 private:
  ObjectRef<GameObject> root_;
  int depth_ = 0;
};

}  // namespace engine
