#pragma once

#include "core/modules/IModule.h"

namespace engine {
class Camera;
}

namespace Corvane::Core {
/// Camera control (nothing implements it).
class ICameraController : public virtual IModule {
 public:
  virtual void Release() = 0;
  virtual void Lock() = 0;
  virtual engine::Camera* Main() = 0;
};
}  // namespace Corvane::Core
