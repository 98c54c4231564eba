#pragma once

#include "core/links/LinkTo.h"
#include "core/modules/BehaviourModule.h"

namespace Corvane::Core {
/// A link to the template of a component module; its value is the template root's module component.
class BehaviourModuleLink : public LinkTo<BehaviourModule> {
 public:
  using LinkTo::LinkTo;
};
}  // namespace Corvane::Core
