#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/InstanceId.h"

namespace engine {

class GameObject;

namespace detail {
/// Shared by an object and every weak handle to it; cleared when the object is destroyed.
struct Liveness {
  bool alive = true;
};
}  // namespace detail

/// Base of everything the engine owns: game objects and their components. Objects are created and destroyed only by
/// the engine; user code keeps `ObjectRef` handles across frames, never raw pointers.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// Unique for the life of the process.
  InstanceId GetInstanceID() const { return instanceId_; }

  /// What the object is, known without a `dynamic_cast`: the engine asks on every attach, name read and tear-down.
  enum class Kind : std::uint8_t { GameObject, Component, Behaviour, Transform };
  Kind GetKind() const { return kind_; }
  /// True for every component, behaviours and transforms included.
  bool IsComponentKind() const { return kind_ != Kind::GameObject; }

  const std::string& Name() const;
  void SetName(std::string name);

  /// True once `Destroy` was called on this object (or an ancestor); the object lives until the end of the update
  /// phase, and its handles read null only after that.
  bool IsDestroyRequested() const { return destroyRequested_; }

  /// Destroys a game object (with its children) or a component at the end of the current update phase, or after
  /// `delaySeconds` of scaled time. Null is ignored.
  static void Destroy(Object* object, float delaySeconds = 0.0f);

  /// Destroys at once. Only for code that runs outside the frame's walks (tools, tear-down).
  static void DestroyImmediate(Object* object);

  /// Marks the root of `object` to survive scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  /// The liveness flag that weak handles share.
  std::shared_ptr<const detail::Liveness> Liveness() const { return liveness_; }

 protected:
  explicit Object(Kind kind);

 private:
  friend class Engine;
  friend class GameObject;

  InstanceId instanceId_;
  std::string name_;
  bool destroyRequested_ = false;
  Kind kind_;
  std::shared_ptr<detail::Liveness> liveness_;
};

}  // namespace engine
