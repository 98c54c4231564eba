/*
 * Answers through the owning object; without one, the transform is null and no tag matches.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

void Component::Describe(FieldVisitor& /*visitor*/) {}

Transform* Component::GetTransform() const { return gameObject_ ? gameObject_->GetTransform() : nullptr; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

}  // namespace engine
